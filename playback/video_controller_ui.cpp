/*
 * Binds an on-screen control overlay to the scene's video controller. Each frame Update reads the
 * player's state and pushes it into the subtitle label, the play and pause buttons and the
 * progress bar, while button clicks travel the other way as calls on the player. Opacity is
 * handled apart from that by a routine, and the two meet only in touchedSomething: Update sets it
 * on a press, and the routine clears it once the controls have been held visible. Player events
 * reset the overlay for a new video and switch the buffering sign.
 */
#include "playback/video_controller_ui.h"

#include <algorithm>
#include <utility>

#include "engine/input/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/media/subtitles.h"
#include "foundation/image_manager.h"
#include "foundation/utf16.h"
#include "playback/player_overlay_sync.h"
#include "playback/video_controller.h"

namespace {

// Does nothing when the reference yields no object, so a scene may leave a button unbound and
// callers need no check of their own.
void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (auto* b = button.Get()) b->sceneObject().SetActive(shown);
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

// Counts a touch only in the frame it begins; a finger that stays down does not register again.
bool AnyPressThisFrame() {
  if (engine::Input::anyKeyDown()) return true;
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
  }
  return false;
}

}  // namespace

void VideoControllerUI::Awake() {
  instance = engine::Ref<VideoControllerUI>(this);
  // The picture stays off until SetThumbnail receives a usable address.
  if (auto* t = thumbnail.Get()) t->SetEnabled(false);
}

void VideoControllerUI::OnDestroy() {
  // Clears the shared reference only while it still names this object, so destroying an old
  // overlay does not unregister one that woke later.
  if (instance.Get() == this) instance.Reset();
}

void VideoControllerUI::Start() {
  StartRoutine(RegisterLater());
  // The handle is kept so that RestartVisibleRoutine can stop this run before starting another.
  if (canvasGroup) visibleRoutine = StartRoutine(AlphaControl());
  if (auto* player = VideoController::Instance()) {
    player->OnPlayStart.AddListener(this, &VideoControllerUI::OnPlayStarted);
    player->StartedBuffering.AddListener(this, &VideoControllerUI::OnStartedBuffering);
    player->EndedBuffering.AddListener(this, &VideoControllerUI::OnEndedBuffering);
  }
  // Brings volume and buttons to a known state: volume 1, mute button shown, unmute button hidden.
  SetMute(false);
}

engine::Routine VideoControllerUI::RegisterLater() {
  co_await engine::Seconds(1);
  Register();
}

// Play and pause get no listener here; scene data can bind them through the operations listed in
// Fields.
void VideoControllerUI::Register() {
  if (auto* b = stopButton.Get()) b->onClick.AddListener(*this, [this] { OnStopButton(); });
  if (auto* b = muteButton.Get()) b->onClick.AddListener(*this, [this] { OnMuteButton(); });
  if (auto* b = unMuteButton.Get()) b->onClick.AddListener(*this, [this] { OnUnmuteButton(); });
  if (auto* sync = engine::FindObjectOfType<SyncNetworkManager>()) {
    sync->ClientConnected.AddListener(this, &VideoControllerUI::OnClientConnected);
    sync->CientDisconnected.AddListener(this, &VideoControllerUI::OnClientDisconnected);
  }
}

// The host phone's own local connection counts as a client too; its controls stay.
void VideoControllerUI::OnClientConnected(std::shared_ptr<engine::NetworkConnection>) {
  if (!SyncNetworkManager::isServer) showControls = false;
}

void VideoControllerUI::OnClientDisconnected(std::shared_ptr<engine::NetworkConnection>) {
  if (!SyncNetworkManager::isServer) showControls = true;
}

void VideoControllerUI::Update() {
  // Runs before the showControls check, so subtitles keep updating while the controls are hidden.
  ShowSubtitle();
  if (!showControls) {
    Show(controlsContainer, false);
    return;
  }
  Show(controlsContainer, true);
  auto* player = VideoController::Instance();
  const bool playing = player && player->IsPlaying;
  Show(pauseButton, playing);
  Show(playButton, !playing);
  // Reached only with the controls shown, so a press made while they are hidden never starts a
  // fade.
  if (AnyPressThisFrame()) touchedSomething = true;
  if (player == nullptr) return;
  if (!playing) {
    player->Stop();
  } else if (auto* bar = progress.Get()) {
    // The player reports 0 to 100 and the bar takes a fraction: 25 percent becomes 0.25.
    bar->SetProgress(player->GetPercentageProgress() / 100.0f);
  }
}

void VideoControllerUI::ShowSubtitle() {
  auto* label = subtitles.Get();
  auto* controller = VideoController::Instance();
  if (!label || !controller || !controller->player) return;
  std::string text = engine::WithoutFormatting(controller->player->SubtitleText());
  // Text is set only when it differs, so an unchanged cue does not touch the label every frame.
  if (text != label->text()) label->SetText(std::move(text));
}

bool VideoControllerUI::PlayerIsPlaying() {
  auto* player = VideoController::Instance();
  return player && player->IsPlaying;
}

// Endless loop over wait, fade in, hold and fade out. With the default 0.5 s fade and 4 s hold, a
// touch at 0 s gives full opacity at about 0.5 s, the fade-out starts near 4.5 s and ends near 5
// s.
engine::Routine VideoControllerUI::AlphaControl() {
  engine::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) co_return;
  group->alpha = 0;
  while (true) {
    if (!PlayerIsPlaying()) {
      co_await engine::NextFrame();
      continue;
    }
    if (touchedSomething) {
      co_await FadeIn(*group);
      // FadeIn can return early when playback stops. The flag then stays set, and the fade
      // continues from the reached opacity once the video plays again.
      if (group->alpha >= 1) {
        co_await engine::Seconds(maxWaitTime);
        // Cleared after the hold, not before it, so touches made during the hold do not prolong
        // it.
        touchedSomething = false;
      }
    } else {
      co_await FadeOut(*group);
    }
    co_await engine::NextFrame();
  }
}

engine::Routine VideoControllerUI::FadeIn(engine::CanvasGroup& group) {
  const float from = group.alpha;
  const float start = engine::Time::time();
  while (PlayerIsPlaying()) {
    // TweenSpeed is a duration in seconds; zero or less skips the division and jumps straight to
    // the end. Starting at 0.4, after 0.25 s of 0.5 s, t is 0.5 and the opacity 0.7.
    const float t = TweenSpeed > 0 ? std::min((engine::Time::time() - start) / TweenSpeed, 1.0f) : 1.0f;
    group.alpha = from + (1 - from) * t;
    if (group.alpha >= 1) co_return;
    co_await engine::NextFrame();
  }
}

engine::Routine VideoControllerUI::FadeOut(engine::CanvasGroup& group) {
  const float from = group.alpha;
  if (from <= 0) co_return;
  const float start = engine::Time::time();
  // Ends with a touch, or when playback stops so that a paused video keeps the overlay as it is.
  while (!touchedSomething && PlayerIsPlaying()) {
    const float t = TweenSpeed > 0 ? std::min((engine::Time::time() - start) / TweenSpeed, 1.0f) : 1.0f;
    group.alpha = from * (1 - t);
    co_await engine::NextFrame();
  }
}

// The old run must stop first, or two routines would write the same opacity. touchedSomething is
// left alone, so a touch still pending fades the controls in again and starts a full hold.
void VideoControllerUI::RestartVisibleRoutine() {
  StopRoutine(visibleRoutine);
  if (canvasGroup && isActiveAndEnabled()) visibleRoutine = StartRoutine(AlphaControl());
}

void VideoControllerUI::OnApplicationFocus(bool) { RestartVisibleRoutine(); }
void VideoControllerUI::OnApplicationPause(bool) { RestartVisibleRoutine(); }

void VideoControllerUI::OnPlayStarted() {
  // Must be cleared before the restart, otherwise the new run would fade the controls in without a
  // touch.
  touchedSomething = false;
  RestartVisibleRoutine();
  if (auto* s = subtitles.Get()) s->SetText("");
  if (auto* bar = progress.Get()) bar->ResetProgress();
}

void VideoControllerUI::OnStartedBuffering() { Show(bufferingFeedback, true); }
void VideoControllerUI::OnEndedBuffering() { Show(bufferingFeedback, false); }

void VideoControllerUI::SetTitle(std::string text) {
  if (auto* t = title.Get()) t->SetText(std::move(text));
}

void VideoControllerUI::SetThumbnail(std::string url) {
  auto* picture = thumbnail.Get();
  if (picture) picture->SetEnabled(true);
  if (orvo::utf16::Length(url) < 3) {
    engine::Log::Info("cant get null thumb");
    if (picture) picture->SetEnabled(false);
    return;
  }
  auto* images = KestrionCommons::Utils::ImageManager::Instance();
  if (images == nullptr) return;
  images->GetImageFromUrl(
      std::move(url),
      [shown = thumbnail](KestrionCommons::Utils::ImageManager::SpritePtr sprite) {
        // The callback captures the reference and resolves it on arrival, because the image may be
        // gone by the time the download ends.
        if (auto* live = shown.Get()) live->sprite = std::move(sprite);
      },
      [](std::string) {});
}

void VideoControllerUI::OnStopButton() {
  // The player is stopped before either event is raised, so listeners find it no longer playing.
  if (auto* player = VideoController::Instance()) player->Stop();
  engine::Log::Info("home");
  OnGoToHomeEvent.Invoke();
  OnGoToHome.Invoke();
}

void VideoControllerUI::OnPauseButton() {
  engine::Log::Info("pause");
  if (auto* player = VideoController::Instance()) player->Pause();
}

void VideoControllerUI::OnPlayButton() {
  engine::Log::Info("Play");
  if (auto* player = VideoController::Instance()) player->Play();
}

void VideoControllerUI::OnMuteButton() { SetMute(true); }
void VideoControllerUI::OnUnmuteButton() { SetMute(false); }

// The visible button offers the opposite of the current state. The buttons switch even when there
// is no player.
void VideoControllerUI::SetMute(bool state) {
  if (auto* player = VideoController::Instance()) player->SetVolume(state ? 0 : 1);
  Show(muteButton, !state);
  Show(unMuteButton, state);
}

void VideoControllerUI::OnFinishedVideo() {
  if (auto* player = VideoController::Instance()) player->Stop();
}

// These strings are the keys scene data uses for fields and for click targets, so renaming one
// breaks the scenes that mention it.
void VideoControllerUI::Fields(engine::FieldVisitor& v) {
  v.Field("OnGoToHomeEvent", OnGoToHomeEvent);
  v.Field("title", title);
  v.Field("subtitles", subtitles);
  v.Field("thumbnail", thumbnail);
  v.Field("stopButton", stopButton);
  v.Field("pauseButton", pauseButton);
  v.Field("playButton", playButton);
  v.Field("muteButton", muteButton);
  v.Field("unMuteButton", unMuteButton);
  v.Field("progress", progress);
  v.Field("canvasGroup", canvasGroup);
  v.Field("maxWaitTime", maxWaitTime);
  v.Field("TweenSpeed", TweenSpeed);
  v.Field("bufferingFeedback", bufferingFeedback);
  v.Field("controlsContainer", controlsContainer);
  v.Field("showControls", showControls);
  v.Operation("OnStopButton", this, &VideoControllerUI::OnStopButton);
  v.Operation("OnPauseButton", this, &VideoControllerUI::OnPauseButton);
  v.Operation("OnPlayButton", this, &VideoControllerUI::OnPlayButton);
  v.Operation("OnMuteButton", this, &VideoControllerUI::OnMuteButton);
  v.Operation("OnUnmuteButton", this, &VideoControllerUI::OnUnmuteButton);
  v.Operation("OnFinishedVideo", this, &VideoControllerUI::OnFinishedVideo);
}
