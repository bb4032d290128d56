/*
 * Carries a video from request to end. Host commands and other requests go through Play, which
 * calls the virtual OnPlay; finish, error and stop lead to the virtual Quit, which writes an
 * activity, raises VideoQuit and clears the current video. playDepth_ and endedDuringPlay_ hold
 * back an end that is announced while a play call is still running. Start has to run first, since
 * it registers the listeners for the room, the host's commands and the player.
 */
#include "headset/main/orvo_player_vr_abstract.h"

#include <cmath>

#include "backend/analytics/analytics_vr.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "foundation/constants.h"
#include "headset/main/view_count.h"
#include "playback/video_controller.h"
#include "playback/video_controller_ui.h"
#include "playback/video_downloader.h"
#include "synchost/controllers/sync_host_client_controller.h"

namespace OrvoVRPlayer::Main {

using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Firebase::Database::FirebaseResponse;

void OrvoPlayerVRAbstract::SetCurrentPlaying(std::shared_ptr<Video> value) {
  // Stored before the event goes out, so a listener that reads CurrentPlaying sees the new value.
  // Null is a valid value and means that no video is current.
  currentPlaying = value;
  VideoChangedState.Invoke(value);
}

bool OrvoPlayerVRAbstract::IsSyncedNotPlaying() const {
  auto* player = VideoController::Instance();
  // A missing player counts as not playing, so inside a room without one the answer is true.
  return isSynced && !(player && player->IsPlaying);
}

void OrvoPlayerVRAbstract::Start() {
  using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
  SyncHostClientController::OnEnteredRoom.AddListener(this, &OrvoPlayerVRAbstract::OnEnteredRoom);
  SyncHostClientController::OnPlayerDisconnected.AddListener(this, &OrvoPlayerVRAbstract::OnPlayerDisconnected);
  SyncHostClientController::OnPlayRecieved.AddListener(this, &OrvoPlayerVRAbstract::OnRemotePlayReceived);
  SyncHostClientController::OnStopRecieved.AddListener(this, &OrvoPlayerVRAbstract::OnRemoteStopReceived);
  VideoControllerUI::OnGoToHome.AddListener(this, &OrvoPlayerVRAbstract::OnPlaybackEnded);
  if (auto* player = VideoController::Instance()) {
    // An error that arrives while a play call is running only sets the flag, and Play quits
    // afterwards. A later one goes through OnErrorQuit, which a derived class can override.
    player->ErrorEvent.AddListener(*this, [this](const std::string&) {
      if (playDepth_ > 0) {
        endedDuringPlay_ = true;
      } else {
        OnErrorQuit("");
      }
    });
    player->FinishEvent.AddListener(this, &OrvoPlayerVRAbstract::OnPlaybackEnded);
  }
}

void OrvoPlayerVRAbstract::OnPlaybackEnded() {
  if (playDepth_ > 0) {
    endedDuringPlay_ = true;
    return;
  }
  Quit();
}

void OrvoPlayerVRAbstract::Play(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay) {
  // A counter rather than a flag: if a listener starts another play inside this one, the end still
  // waits for the outermost call.
  ++playDepth_;
  OnPlay(std::move(video), loop, isHd, isSyncPlay);
  --playDepth_;
  // If PlayUrl fails at once, the error listener sets the flag at depth 1, OnPlay still completes
  // its remaining steps, and then the depth drops to 0 and Quit runs once.
  if (playDepth_ == 0 && endedDuringPlay_) {
    // Cleared before Quit, because a VideoQuit listener may start a new play, which would
    // otherwise find the old flag and end at once.
    endedDuringPlay_ = false;
    Quit();
  }
}

void OrvoPlayerVRAbstract::OnPlay(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay) {
  if (!video) return;
  // The stereo packing follows the file that plays: a stored HD file wins over a chosen SD one.
  const bool hd = isHd || ForcePlayHDIfAvailable(video);
  const std::string url = (hd ? video->HDUrl() : video->SDUrl()).value_or("");
  const bool stereo = hd ? video->HDStereo() : video->SDStereo();
  engine::Log::Info(std::string("PLAY stereo : ") + (stereo ? "True" : "False"));
  // Set before PlayUrl, so whatever reacts to the player starting already finds this video as the
  // current one.
  SetCurrentPlaying(video);
  const std::string subtitles = video->Subtitles().value_or("");
  const std::string hls = video->hlsUrl.value_or("");
  if (auto* player = VideoController::Instance()) player->PlayUrl(url, loop, stereo, isSyncPlay, subtitles, hls);
  KestrionCommons::Analytics::VrAnalytics::OnVideoPlayed(video);
  WriteVideoAttribute(video, "views");
}

void OrvoPlayerVRAbstract::Quit() {
  // The copy keeps the video alive for the whole block even if a listener changes currentPlaying.
  // A second Quit finds null here, so it writes no second activity and raises no second VideoQuit.
  if (auto video = currentPlaying) {
    const std::string name = std::string(KestrionCommons::Utils::Constants::VIDEO_ACTIVITY) + video->title.value_or("");
    auto* player = VideoController::Instance();
    // Cut toward zero, so 99.9 is stored as 99; without a player the progress is 0.
    const auto progress = static_cast<std::int32_t>(std::trunc(player ? player->GetPercentageProgress() : 0.0f));
    if (auto* users = KestrionCommons::Controllers::UserController::Instance()) {
      users->WriteNewActivity(
          name, progress, [](const std::string& key) { engine::Log::Info("Video activity saved successfully : " + key); },
          [](const std::string& message) { engine::Log::Info("Error saving video activity:  " + message); });
    }
    VideoQuit.Invoke(video);
  }
  SetCurrentPlaying(nullptr);
}

void OrvoPlayerVRAbstract::OnErrorQuit(const std::string& /*message*/) { Quit(); }

void OrvoPlayerVRAbstract::OnEnteredRoom() {
  auto* player = VideoController::Instance();
  // A video that is already running stays current, so its later Quit can still write the activity
  // and raise VideoQuit.
  if (!(player && player->IsPlaying)) SetCurrentPlaying(nullptr);
  isSynced = true;
}

void OrvoPlayerVRAbstract::OnPlayerDisconnected() {
  auto* player = VideoController::Instance();
  if (!(player && player->IsPlaying)) SetCurrentPlaying(nullptr);
  isSynced = false;
}

bool OrvoPlayerVRAbstract::ForcePlayHDIfAvailable(const std::shared_ptr<Video>& video) {
  auto* downloads = VideoDownloader::Instance();
  return video && video->id && downloads && downloads->IsVideoDownloaded(*video->id, true);
}

void OrvoPlayerVRAbstract::OnRemotePlayReceived(const std::string& videoId, float /*frame*/) {
  std::shared_ptr<Video> video;
  // The loop runs to the end, so the last match wins if an id occurs twice. A video without an id
  // compares unequal and is passed over.
  for (const auto& v : OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideos()) {
    if (v && v->id == videoId) video = v;
  }
  if (!video) return;
  const bool isHd = ForcePlayHDIfAvailable(video);
  engine::Log::Info(std::string("ForcePlayHDIfAvailable ") + (isHd ? "True" : "False"));
  // A host's play does not loop, and it counts as a synced play only while the room state says so.
  Play(video, false, isHd, isSynced);
}

void OrvoPlayerVRAbstract::OnRemoteStopReceived() {
  if (auto* player = VideoController::Instance()) player->Stop();
  // A stop from the host ends the play like the overlay's stop, so its listeners (the render scale,
  // the home environment) see the video leave.
  Quit();
}

void OrvoPlayerVRAbstract::WriteVideoAttribute(std::shared_ptr<Video> video, const std::string& attribute) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (!video || !video->id || client == nullptr) return;
  // The reply comes later, when the database component may be gone, so the callback looks it up
  // through the reference and tests it.
  const engine::Ref<FirebaseDatabaseOrvovr> database(client);
  const std::string id = *video->id;
  client->UpdateVideoAttribute(
      id, attribute,
      [id](const std::string& stored) {
        // Worked out from the value just read, not from video->views, which may be behind if
        // another headset has counted meanwhile.
        auto next = NextViewCount(stored);
        if (!next) engine::Log::Info("The view count of " + id + " is not a whole number; it is left as it is");
        return next;
      },
      [database, video, id](const FirebaseResponse&) {
        auto* live = database.Get();
        if (live == nullptr) return;
        // Read back instead of adding one locally, so the video shows the backend's figure,
        // including views added by others.
        live->GetVideo(
            id,
            [video](std::shared_ptr<Video> fresh) {
              if (!fresh || !fresh->views) return;
              video->views = fresh->views;
              engine::Log::Info("On video received views : " + *fresh->views);
            },
            {});
      },
      [id](const FirebaseResponse& reply) {
        engine::Log::Info("The view of " + id + " was not counted (status " + std::to_string(reply.responseCode) + ")");
      },
      "");
}

}  // namespace OrvoVRPlayer::Main
