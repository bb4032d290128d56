// What the player view does on a sync host's commands while this phone is in its room as a client.
#include "backend/library/content_library.h"
#include "engine/core/log.h"
#include "foundation/file_controller.h"
#include "phone/framework/widgets.h"
#include "phone/player/player_overlays.h"
#include "phone/player/ui_player_environment_controller.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/video_controller.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Utils::FileController;

namespace {

// With no video controller this is false, so a caller that gets true may use
// VideoController::Instance() without a null check.
bool PlayerPlaying() {
  auto* video = VideoController::Instance();
  return video != nullptr && video->IsPlaying;
}

// The tests run from left to right and stop at the first failure: an absent address, an empty one
// or a missing file controller gives false before HasFileInPrefs is called.
bool Stored(const std::optional<std::string>& url) {
  return url && !url->empty() && FileController::Instance && FileController::Instance->HasFileInPrefs(*url);
}

}  // namespace

void UIPlayerEnvironmentController::OnEnteredRoom() {
  // A video that is already running keeps its record, so Update goes on showing its surface;
  // otherwise a leftover record is dropped.
  if (!PlayerPlaying()) currentPlayingVideo.reset();
  isSynced = true;
}

void UIPlayerEnvironmentController::OnPlayerDisconnected() {
  SetShown(OrvovrMainCanvas, true);
  if (!PlayerPlaying()) currentPlayingVideo.reset();
  // Cleared before OnPlayerBackPressed, so the BackFromPlayer listeners it calls already read the
  // phone as out of the room.
  isSynced = false;
  OnPlayerBackPressed();
}

// HD wins whenever its file is stored, even if SD is stored too. An empty result means neither
// file is on the phone, which OnRemotePlayReceived takes as "not downloaded".
std::string UIPlayerEnvironmentController::ForcePlayHDIfAvailable(const Video& video) const {
  if (Stored(video.HDUrl())) return *video.HDUrl();
  if (Stored(video.SDUrl())) return *video.SDUrl();
  return {};
}

void UIPlayerEnvironmentController::OnRemotePlayReceived(const std::string& videoId, float) {
  std::shared_ptr<Video> video;
  for (const auto& candidate : OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideos()) {
    // The loop runs to the end, so if two entries shared an id the last would be taken. Null
    // entries are skipped.
    if (candidate && candidate->id == videoId) video = candidate;
  }
  if (!video) return;
  // Kept before the stored-file check because the popup's answer comes later, and Accept then
  // needs to know which video was asked for.
  syncedvideo = video;
  const std::string address = ForcePlayHDIfAvailable(*video);
  if (!address.empty()) {
    currentPlayingVideo = video;
    SetShown(OrvovrMainCanvas, false);
    TwoD = video->twodvideo;
    UIMobilePlayerCanvas* overlay = (TwoD ? UI2DCanvas : UI360VideoCanvas).Get();
    if (overlay != nullptr) {
      overlay->Initialize(video);
      overlay->StartPlaying();
    }
    SetShown(Videoplane, TwoD);
    SetShown(VideoSphere, !TwoD);
    ShowAll(TwoD ? video2dObjects : video360Objects, true);
    // The stereo flag has to belong to the file that was picked. With no HD address and SD stored,
    // the comparison with the empty optional is false and SDStereo is used.
    const bool stereo = address == video->HDUrl() ? video->HDStereo() : video->SDStereo();
    if (auto* player = VideoController::Instance()) {
      player->PlayUrl(address, false, stereo, isSynced, video->Subtitles().value_or(""), "");
    }
  } else {
    currentPlayingVideo.reset();
    OnPlayerBackPressed();
    // OnPlayerBackPressed closes the media view but does not show the menu canvas itself, so that
    // is done here.
    SetShown(OrvovrMainCanvas, true);
    if (auto* popups = PopupManager::Instance()) {
      // The popup can be answered after this view is gone, so the callback holds a Ref and tests
      // it instead of capturing this.
      const engine::Ref<UIPlayerEnvironmentController> self(this);
      popups->StartRoutine(popups->AddYesNoPopup("Requested Video is not Downloaded", "Please download the video from Gallery",
                                         [self] {
                                           if (self) self->Accept();
                                         },
                                         {}));
    }
  }
  engine::Log::Info("Play");
}

void UIPlayerEnvironmentController::Accept() {
  // Leaving client mode is the sync screen's to do once it exists; the video's page opens either way.
  OnGotoVideoGallery.Invoke(syncedvideo);
}

void UIPlayerEnvironmentController::OnRemoteStopReceived() {
  if (auto* player = VideoController::Instance()) player->Stop();
  SetShown(OrvovrMainCanvas, true);
  // A stopped video's view is left too, so the menu is not hidden again in the next frame.
  OnPlayerBackPressed();
}

void UIPlayerEnvironmentController::OnRemotePauseReceived() {
  if (!PlayerPlaying()) return;
  engine::Log::Info("Pause");
  // PlayerPlaying has just returned true, which proves the instance is not null.
  VideoController::Instance()->Pause();
}

}  // namespace OrvoMobilePlayer::UI
