// The hub's part of a play: the questionnaires around a video, the address handed to the player, and
// the hand-over to the player view once playback has started.
#include "backend/analytics/analytics_vr.h"
#include "engine/core/log.h"
#include "phone/detail/environment_detail_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/player/ui_player_environment_controller.h"
#include "playback/questionaire_manager.h"
#include "playback/video_controller.h"

namespace OrvoMobilePlayer::UI {

namespace {

constexpr const char* kNoAddress = "This video has no file in the chosen quality. Choose the other quality to play it.";

}  // namespace

void VideoPlayerUIManager::SubscribePlayFlow() {
  if (auto* viewer = VideoViewer.Get()) {
    viewer->OnPlay360.AddListener(this, &VideoPlayerUIManager::OnPlay360);
    viewer->OnPlayVR.AddListener(this, &VideoPlayerUIManager::OnPlayVR);
  }
  if (auto* player = UIPlayerEnvironmentController::Instance()) {
    player->BackFromPlayer.AddListener(this, &VideoPlayerUIManager::OnBackVideoViewerFromPlayer);
  }
  if (auto* video = VideoController::Instance()) {
    video->FinishEvent.AddListener(this, &VideoPlayerUIManager::OnStop);
    video->ErrorEvent.AddListener(this, &VideoPlayerUIManager::OnErrorLoading);
  }
  EnvironmentDetailUI::OnPlayEnvironment360.AddListener(this, &VideoPlayerUIManager::OnPlayEnvironment360);
  EnvironmentDetailUI::OnPlayEnvironmentVR.AddListener(this, &VideoPlayerUIManager::OnPlayEnvironmentVR);
  if (auto* questionaires = QuestionaireManager::Instance()) {
    questionaires->QuestionaireFinished.AddListener(this, &VideoPlayerUIManager::OnQuestionaireFinished);
  }
}

void VideoPlayerUIManager::OnPlay360(const std::shared_ptr<Video>& video, bool isHd) {
  if (!OnPlayVideo(video, isHd, false)) return;
  if (auto* player = UIPlayerEnvironmentController::Instance()) player->OnPlay360(video, isHd);
}

void VideoPlayerUIManager::OnPlayVR(const std::shared_ptr<Video>& video, bool isHd) {
  if (!OnPlayVideo(video, isHd, true)) return;
  if (auto* player = UIPlayerEnvironmentController::Instance()) player->OnPlayVR(video, isHd);
}

bool VideoPlayerUIManager::OnPlayVideo(const std::shared_ptr<Video>& video, bool isHd, bool isVR) {
  if (!video) return false;
  if (auto* questionaires = QuestionaireManager::Instance()) {
    questionaires->currentVideo = video;
    if (questionaires->StartQuestionaire(true, isHd, isVR, false)) return false;
  }
  return PlayVideo(video, isHd);
}

void VideoPlayerUIManager::OnQuestionaireFinished(const VideoQuestionaireRun& data) {
  if (!data || !data->beforeViewed) return;
  // The player first, as on the direct path: the view opens only on a play that started.
  if (!PlayVideo(data->video, data->isHd)) return;
  auto* player = UIPlayerEnvironmentController::Instance();
  if (player == nullptr) return;
  if (data->isVR) {
    player->OnPlayVR(data->video, data->isHd);
  } else {
    player->OnPlay360(data->video, data->isHd);
  }
}

bool VideoPlayerUIManager::PlayVideo(const std::shared_ptr<Video>& video, bool isHd) {
  if (!video) return false;
  const std::string address = (isHd ? video->HDUrl() : video->SDUrl()).value_or("");
  if (address.empty()) {
    engine::Log::Info("No address for the chosen quality of " + video->Title().value_or(""));
    if (auto* player = UIPlayerEnvironmentController::Instance()) player->ShowPlayMessage(kNoAddress);
    return false;
  }
  auto* controller = VideoController::Instance();
  if (controller == nullptr) return false;
  const bool stereo = isHd ? video->HDStereo() : video->SDStereo();
  ShowUI(false);
  controller->PlayUrl(address, false, stereo, false, video->Subtitles().value_or(""), video->hlsUrl.value_or(""));
  // Offline without the stored file the player has finished already, and the menus are back.
  if (!controller->IsPlaying) return false;
  afterViewPending_ = true;
  KestrionCommons::Analytics::VrAnalytics::OnVideoPlayed(video);
  return true;
}

void VideoPlayerUIManager::OnStop() {
  ShowUI(true);
  // The end of a play is heard twice (the player's end and the view's back); its questionnaire is asked once.
  if (!afterViewPending_) return;
  afterViewPending_ = false;
  if (auto* questionaires = QuestionaireManager::Instance()) questionaires->StartQuestionaire(false, false, false, false);
}

void VideoPlayerUIManager::OnErrorLoading(const std::string&) { OnStop(); }

void VideoPlayerUIManager::OnBackVideoViewerFromPlayer() {
  engine::Log::Info("OnBackVideoViewerFromPlayer");
  OnStop();
}

void VideoPlayerUIManager::OnPlayEnvironment360(const std::shared_ptr<Image360>& image) {
  ShowUI(false);
  if (auto* player = UIPlayerEnvironmentController::Instance()) player->OnPlayEnvironment360(image);
}

void VideoPlayerUIManager::OnPlayEnvironmentVR(const std::shared_ptr<Image360>& image) {
  // Hidden as for every other play, so the split-screen view is not covered by the menus.
  ShowUI(false);
  if (auto* player = UIPlayerEnvironmentController::Instance()) player->OnPlayEnvironmentVR(image);
}

}  // namespace OrvoMobilePlayer::UI
