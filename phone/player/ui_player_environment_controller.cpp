/*
 * Opens a video or a 360 picture in flat or split-screen mode, keeps the right surface visible
 * while it is open, and returns to the menu state. A play records the medium in
 * currentPlayingVideo or currentPlayingImage, shows its object group, starts an XR switch and
 * hands the medium to an overlay. Update then reads those two pointers and TwoD each frame to show
 * or hide the surfaces. Finishing, a load error and the Back key go through OnStop to
 * OnPlayerBackPressed, which clears the pointers, stops the player and returns to 2D. XR switches
 * must go through StartSwitch so that two never run together.
 */
#include "phone/player/ui_player_environment_controller.h"

#include "backend/analytics/analytics_vr.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "phone/framework/widgets.h"
#include "phone/player/player_overlays.h"
#include "phone/sync/sync_host_ui.h"
#include "playback/video_controller.h"
#include "synchost/controllers/sync_host_client_controller.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Analytics::VrAnalytics;
using KestrionCommons::Controllers::UserController;

void UIPlayerEnvironmentController::Awake() {
  // The first controller to wake stays the registered one; a later one only logs and leaves the
  // reference alone.
  if (instance) {
    engine::Log::Info("Error: attemp to create another instance of " + name());
    return;
  }
  instance = engine::Ref<UIPlayerEnvironmentController>(this);
}

void UIPlayerEnvironmentController::OnDestroy() {
  // Destroying a controller that was never registered must not clear the reference to the one that
  // is.
  if (instance.Get() == this) instance.Reset();
}

void UIPlayerEnvironmentController::Start() {
  using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
  SyncHostClientController::OnEnteredRoom.AddListener(this, &UIPlayerEnvironmentController::OnEnteredRoom);
  SyncHostClientController::OnPlayerDisconnected.AddListener(this, &UIPlayerEnvironmentController::OnPlayerDisconnected);
  SyncHostClientController::OnPlayRecieved.AddListener(this, &UIPlayerEnvironmentController::OnRemotePlayReceived);
  SyncHostClientController::OnStopRecieved.AddListener(this, &UIPlayerEnvironmentController::OnRemoteStopReceived);
  SyncHostClientController::OnPauseRecieved.AddListener(this, &UIPlayerEnvironmentController::OnRemotePauseReceived);
  // The controller is looked up once, so the finish and error events are connected only if it
  // exists by the time Start runs.
  if (auto* video = VideoController::Instance()) {
    video->FinishEvent.AddListener(this, &UIPlayerEnvironmentController::OnStop);
    video->ErrorEvent.AddListener(this, &UIPlayerEnvironmentController::OnErrorLoading);
  }
  ShowAll(VRObjects, false);
  // The surfaces are awake in the scene so that their materials exist; the view starts on the menu.
  ShowAll({VideoSphere, EnvironmentSphere, Videoplane}, false);
  // Starts from a known mode: XR off, portrait, and the main camera active.
  StartSwitch(SwitchTo2D());
  for (const auto& overlay : {UI360VideoCanvas, UI2DCanvas, UIVRCanvas}) {
    if (auto* o = overlay.Get()) {
      o->BackPressed.AddListener(this, &UIPlayerEnvironmentController::OnPlayerBackPressed);
      o->PlayPressed.AddListener(this, &UIPlayerEnvironmentController::OnPlayerPlayPressed);
      o->PausePressed.AddListener(this, &UIPlayerEnvironmentController::OnPlayerPausePressed);
    }
  }
  if (auto* o = UIEnvironment360Canvas.Get()) o->BackPressed.AddListener(this, &UIPlayerEnvironmentController::OnPlayerBackPressed);
  if (auto* o = UIEnvironmentVRCanvas.Get()) o->BackPressed.AddListener(this, &UIPlayerEnvironmentController::OnPlayerBackPressed);
}

// Both switches span several frames, so an old one left running would undo a new one. If VR were
// chosen during the 0.1 s wait in SwitchTo2D, the old routine would wake and turn the screen back
// to portrait.
void UIPlayerEnvironmentController::StartSwitch(engine::Routine routine) {
  if (switchRoutine.IsRunning()) StopRoutine(switchRoutine);
  switchRoutine = StartRoutine(std::move(routine));
}

void UIPlayerEnvironmentController::OnPlay360(const std::shared_ptr<Video>& video, bool) {
  if (!video) return;
  currentPlayingVideo = video;
  ShowAll(VRObjects, false);
  ShowAll(environment360Objects, false);
  ShowAll(environmentVR360Objects, false);
  WriteActivity("Played Video: " + video->Title().value_or(""), PlayerPercentage(), "Video activity saved successfully : ");
  StartSwitch(SwitchTo2D());
  // Set before the overlay and the groups are chosen, since it decides both here and picks the
  // plane or the sphere in Update.
  TwoD = video->twodvideo;
  UIMobilePlayerCanvas* overlay = (TwoD ? UI2DCanvas : UI360VideoCanvas).Get();
  if (overlay != nullptr) {
    overlay->Initialize(video);
    overlay->StartPlaying();
  }
  ShowAll(video360Objects, !TwoD);
  ShowAll(video2dObjects, TwoD);
}

// One overlay serves flat and 360 videos alike in the viewer, unlike in OnPlay360. TwoD still
// matters, because Update uses it to choose the surface.
void UIPlayerEnvironmentController::OnPlayVR(const std::shared_ptr<Video>& video, bool) {
  if (!video) return;
  WriteActivity("Played Video: " + video->Title().value_or(""), PlayerPercentage(), "Video activity saved successfully : ");
  currentPlayingVideo = video;
  // A flat video stays flat in the viewer; a 360 one goes on the sphere, whatever played before.
  TwoD = video->twodvideo;
  ShowAll(video360Objects, false);
  ShowAll(environment360Objects, false);
  ShowAll(environmentVR360Objects, false);
  ShowAll(video2dObjects, false);
  ShowAll(VRObjects, true);
  StartSwitch(SwitchToVR());
  if (auto* overlay = UIVRCanvas.Get()) {
    overlay->Initialize(video);
    overlay->StartPlaying();
  }
}

// The group and the overlay appear at once, while the picture arrives later through
// DownloadImageToSphere. The activity is written with a progress of 100 because a picture has no
// playing time.
void UIPlayerEnvironmentController::OnPlayEnvironment360(const std::shared_ptr<Image360>& image) {
  if (!image) return;
  currentPlayingImage = image;
  ShowAll(VRObjects, false);
  ShowAll(video360Objects, false);
  ShowAll(video2dObjects, false);
  ShowAll(environment360Objects, true);
  ShowAll(environmentVR360Objects, false);
  WriteActivity("Viewed Image: " + image->Title().value_or(""), 100, "Image activity saved successfully : ");
  StartSwitch(SwitchTo2D());
  auto* overlay = UIEnvironment360Canvas.Get();
  if (overlay != nullptr) overlay->Initialize(image);
  // The overlay may be gone when the picture arrives. The Ref then tests false and LoadCompleted
  // is not called; a missing overlay behaves the same way.
  const engine::Ref<UIImage360PlayerCanvas> done(overlay);
  DownloadImageToSphere(image, [done] { return done && done->LoadCompleted(); });
  VrAnalytics::OnImage360Played(image);
}

void UIPlayerEnvironmentController::OnPlayEnvironmentVR(const std::shared_ptr<Image360>& image) {
  if (!image) return;
  currentPlayingImage = image;
  ShowAll(VRObjects, false);
  ShowAll(video360Objects, false);
  ShowAll(video2dObjects, false);
  ShowAll(environmentVR360Objects, true);
  ShowAll(environment360Objects, false);
  WriteActivity("Viewed Image: " + image->Title().value_or(""), 100, "Image activity saved successfully : ");
  StartSwitch(SwitchToVR());
  // The VR overlay is held through its base type, so Initialize and LoadCompleted are used just as
  // in OnPlayEnvironment360.
  UIImage360PlayerCanvas* overlay = UIEnvironmentVRCanvas.Get();
  if (overlay != nullptr) overlay->Initialize(image);
  const engine::Ref<UIImage360PlayerCanvas> done(overlay);
  DownloadImageToSphere(image, [done] { return done && done->LoadCompleted(); });
  VrAnalytics::OnImage360Played(image);
  engine::Log::Info("on vr environment ");
}

// The cast drops the fraction, so 57.9 is reported as 57. Without a video controller the result is
// 0.
int UIPlayerEnvironmentController::PlayerPercentage() const {
  auto* video = VideoController::Instance();
  return video != nullptr ? static_cast<int>(video->GetPercentageProgress()) : 0;
}

void UIPlayerEnvironmentController::WriteActivity(const std::string& name, int progress, const char* savedLog) {
  auto* users = UserController::Instance();
  if (users == nullptr) return;
  // Copied into a string that the success callback owns, so the callback does not depend on how
  // long the caller's text lives. Neither callback captures this, so both can run after the view
  // is gone.
  const std::string saved = savedLog;
  users->WriteNewActivity(
      name, progress, [saved](const std::string& key) { engine::Log::Info(saved + key); },
      [](const std::string& message) { engine::Log::Info("Error saving video activity:  " + message); });
}

void UIPlayerEnvironmentController::ShowPlayMessage(std::string message) {
  SetText(playMessage, std::move(message));
  SetShown(playMessagePanel, true);
  // A new message restarts the countdown. With 3 seconds set, messages at 0 s and 2 s leave the
  // panel up until 5 s; the first timer would otherwise hide the second message at 3 s.
  if (messageRoutine_.IsRunning()) StopRoutine(messageRoutine_);
  messageRoutine_ = StartRoutine(HideMessageLater(messageSeconds));
}

engine::Routine UIPlayerEnvironmentController::HideMessageLater(float seconds) {
  co_await engine::Seconds(seconds);
  SetShown(playMessagePanel, false);
}

void UIPlayerEnvironmentController::OnPlayerPlayPressed() {
  if (auto* video = VideoController::Instance()) video->Play();
}

void UIPlayerEnvironmentController::OnPlayerPausePressed() {
  if (auto* video = VideoController::Instance()) video->Pause();
}

void UIPlayerEnvironmentController::OnStop() {
  engine::Log::Info("on stoppped playing");
  OnPlayerBackPressed();
}

// A video that fails to load leaves the view just as a finished one does; the message text is not
// used here.
void UIPlayerEnvironmentController::OnErrorLoading(const std::string&) { OnStop(); }

// Visibility is set again every frame, so showing or hiding a surface elsewhere lasts only until
// the next Update unless the pointers or TwoD agree with it. The menu canvas is only ever hidden
// here; showing it again is left to others.
void UIPlayerEnvironmentController::Update() {
  // On the menu both pointers are null, so the Back key is not taken by the player view.
  if (engine::Input::BackPressed() && (currentPlayingVideo || currentPlayingImage)) OnStop();
  auto* video = VideoController::Instance();
  // Listeners get the percentage divided by 100, not the whole number that PlayerPercentage
  // returns.
  if (video != nullptr && video->IsPlaying) VideoProgressReceived.Invoke(video->GetPercentageProgress() / 100);
  const bool playing = currentPlayingVideo != nullptr;
  if (playing && video != nullptr && video->player) ShowSubtitle(video->player->SubtitleText());
  if (TwoD) {
    if (Videoplane) {
      if (playing) {
        SetShown(OrvovrMainCanvas, false);
        SetShown(Videoplane, true);
        SetShown(VideoSphere, false);
      } else {
        SetShown(Videoplane, false);
      }
    }
  } else if (VideoSphere) {
    if (playing) {
      SetShown(OrvovrMainCanvas, false);
      SetShown(VideoSphere, true);
      SetShown(Videoplane, false);
    } else {
      SetShown(VideoSphere, false);
    }
  }
  // Comes after the video part so that a picture has the last word: the plane is hidden even if
  // the lines above have just shown it.
  if (EnvironmentSphere) {
    if (currentPlayingImage) {
      SetShown(EnvironmentSphere, true);
      SetShown(Videoplane, false);
    } else {
      SetShown(EnvironmentSphere, false);
    }
  }
}

// The player draws on surfaces it does not sit on, so its subtitle line is put in the view's labels.
void UIPlayerEnvironmentController::ShowSubtitle(const std::string& line) {
  for (const auto& label : {subtitles360Text, subtitlesVR360Text}) {
    // Called every frame during a video, so a label is written only when its line has changed.
    if (auto* l = label.Get(); l != nullptr && l->text() != line) l->SetText(line);
  }
}

// BackFromPlayer goes out first, so its listeners still see the medium that is being left.
// OnBack360 then clears the pointers and stops the player before the textures are taken off the
// surfaces.
void UIPlayerEnvironmentController::OnPlayerBackPressed() {
  BackFromPlayer.Invoke();
  ShowAll(VRObjects, false);
  ShowAll(video360Objects, false);
  ShowAll(environment360Objects, false);
  ShowAll(environmentVR360Objects, false);
  ShowAll(video2dObjects, false);
  OnBack360();
  ShowSubtitle("");
  for (const auto& surface : {VideoSphere, EnvironmentSphere, Videoplane}) {
    auto* object = surface.Get();
    auto* renderer = object != nullptr ? object->GetComponent<engine::Renderer>() : nullptr;
    // Replacing the texture with null drops the material's hold on the last picture, so the next
    // medium does not open on it. Surfaces without a renderer or a material are skipped.
    if (renderer != nullptr && renderer->sharedMaterial()) renderer->material()->SetMainTexture(nullptr);
  }
}

void UIPlayerEnvironmentController::OnBack360() {
  // With both pointers empty, the next Update hides the surface in use and the Back key stops
  // being handled here.
  currentPlayingVideo.reset();
  currentPlayingImage.reset();
  if (auto* video = VideoController::Instance()) video->Stop();
  engine::Log::Info("BACK 360");
  StartSwitch(SwitchTo2D());
}

void UIPlayerEnvironmentController::ShowAll(const Objects& list, bool show) {
  for (const auto& object : list) SetShown(object, show);
}

// The names must match the scene data, so a renamed member keeps its old string. Run-time state
// such as the current media, TwoD and isSynced is left out on purpose of the list, and the last
// four entries expose methods by name.
void UIPlayerEnvironmentController::Fields(engine::FieldVisitor& v) {
  v.Field("VideoSphere", VideoSphere);
  v.Field("EnvironmentSphere", EnvironmentSphere);
  v.Field("Videoplane", Videoplane);
  v.Field("OrvovrMainCanvas", OrvovrMainCanvas);
  v.Field("UI360VideoCanvas", UI360VideoCanvas);
  v.Field("UI2DCanvas", UI2DCanvas);
  v.Field("UIVRCanvas", UIVRCanvas);
  v.Field("UIEnvironment360Canvas", UIEnvironment360Canvas);
  v.Field("UIEnvironmentVRCanvas", UIEnvironmentVRCanvas);
  v.Field("video360Objects", video360Objects);
  v.Field("video2dObjects", video2dObjects);
  v.Field("VRObjects", VRObjects);
  v.Field("environment360Objects", environment360Objects);
  v.Field("environmentVR360Objects", environmentVR360Objects);
  v.Field("subtitles360Text", subtitles360Text);
  v.Field("subtitlesVR360Text", subtitlesVR360Text);
  v.Field("main360Cam", main360Cam);
  v.Field("cameraGyro", cameraGyro);
  v.Field("synctab", synctab);
  v.Field("playMessagePanel", playMessagePanel);
  v.Field("playMessage", playMessage);
  v.Field("messageSeconds", messageSeconds);
  v.Field("BackFromPlayer", BackFromPlayer);
  v.Field("VideoProgressReceived", VideoProgressReceived);
  v.Operation("OnPlayerBackPressed", this, &UIPlayerEnvironmentController::OnPlayerBackPressed);
  v.Operation("ResetCameras", this, &UIPlayerEnvironmentController::ResetCameras);
  v.Operation("RecenterSphereToGyro", this, &UIPlayerEnvironmentController::RecenterSphereToGyro);
  v.Operation("Accept", this, &UIPlayerEnvironmentController::Accept);
}

}  // namespace OrvoMobilePlayer::UI
