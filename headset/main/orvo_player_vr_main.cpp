/*
 * Puts the menu, the questionnaire and the overlay around the base play flow. A request from the
 * detail page is offered to the questionnaire first; if that starts, playback waits for
 * OnQuestionaireFinished, otherwise it begins at once. Both routes call Play, which reaches the
 * OnPlay override here and hides the menu, and Quit shows it again.
 */
#include "headset/main/orvo_player_vr_main.h"

#include "engine/data/fields.h"
#include "playback/questionaire_manager.h"
#include "playback/video_controller.h"
#include "playback/video_controller_ui.h"

namespace OrvoVRPlayer::Main {

void OrvoPlayerVRMain::ShowMenu(bool show) {
  if (auto* menu = uiController.Get()) menu->ShowMainUI(show);
}

void OrvoPlayerVRMain::Start() {
  OrvoPlayerVRAbstract::Start();
  ShowMenu(false);
  if (auto* detail = uiVideoDetail.Get()) detail->OnPlayVideo.AddListener(this, &OrvoPlayerVRMain::OnPlayReceived);
  if (auto* questions = QuestionaireManager::Instance()) {
    questions->QuestionaireFinished.AddListener(this, &OrvoPlayerVRMain::OnQuestionaireFinished);
  }
}

void OrvoPlayerVRMain::Update() {
  // Repeated on each update, so a menu opened by another path is hidden again while a synced
  // headset waits for the host.
  if (IsSyncedNotPlaying()) ShowMenu(false);
}

void OrvoPlayerVRMain::OnPlayReceived(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay) {
  if (auto* questions = QuestionaireManager::Instance()) {
    questions->currentVideo = video;
    if (questions->StartQuestionaire(true, isHd, true, false)) return;
  }
  Play(video, loop, isHd, isSyncPlay);
}

void OrvoPlayerVRMain::OnQuestionaireFinished(const VideoQuestionaireRun& data) {
  // Only a run with beforeViewed set leads to playback. The HD choice comes from the run; looping
  // and sync are off.
  if (data && data->beforeViewed) Play(data->video, false, data->isHd, false);
}

void OrvoPlayerVRMain::OnPlay(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay) {
  // Tested here as well as in the base, because the title and thumbnail are read after the base
  // call returns.
  if (!video) return;
  OrvoPlayerVRAbstract::OnPlay(video, loop, isHd, isSyncPlay);
  if (auto* overlay = VideoControllerUI::Instance()) {
    overlay->SetTitle(video->title.value_or(""));
    overlay->SetThumbnail(video->ThumbnailUrl().value_or(""));
  }
  SetEnvironmentOnPlay.Invoke(video, isHd);
  ShowMenu(false);
}

void OrvoPlayerVRMain::Quit() {
  // The base goes first, so the activity is written and the current video cleared before the menu
  // appears.
  OrvoPlayerVRAbstract::Quit();
  ShowMenu(true);
}

void OrvoPlayerVRMain::OnEnteredRoom() {
  OrvoPlayerVRAbstract::OnEnteredRoom();
  ShowMenu(false);
}

void OrvoPlayerVRMain::OnPlayerDisconnected() {
  OrvoPlayerVRAbstract::OnPlayerDisconnected();
  auto* player = VideoController::Instance();
  // While a video is still running the menu stays hidden; the Quit at its end shows it.
  if (!(player && player->IsPlaying)) ShowMenu(true);
}

void OrvoPlayerVRMain::Fields(engine::FieldVisitor& v) {
  v.Field("uiController", uiController);
  v.Field("uiVideoDetail", uiVideoDetail);
}

}  // namespace OrvoVRPlayer::Main
