/*
 * Picks the questionnaire that belongs before or after the current video and carries one run from
 * start to finish. StartQuestionaire searches the library, packs the match into a run and fires
 * QuestionaireStarted. Whoever shows the run hands it back through one of three calls, each of
 * which ends in QuestionaireFinished. Only QuestionaireAnswered also stamps and queues answers.
 */
#include "playback/questionaire_manager.h"

#include <utility>

#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"

void QuestionaireManager::Awake() {
  KestrionCommons::Utils::RegisterOrDestroyNewcomer(*this, instance, "Error: Attempt to create another instance of ");
}

void QuestionaireManager::OnDestroy() {
  // A newcomer that is destroyed as a duplicate must not clear the reference to the registered
  // manager.
  if (instance.Get() == this) instance.Reset();
}

// On false no event has fired, so a caller must not wait for QuestionaireFinished. The last
// argument has no effect.
bool QuestionaireManager::StartQuestionaire(bool beforeViewed, bool isHd, bool isVR, bool) {
  if (!currentVideo) {
    engine::Log::Info("No video set for questionaire!!");
    return false;
  }
  auto questionaire = GetQuestionaire(*currentVideo, beforeViewed);
  if (!questionaire) {
    engine::Log::Info("No Questionaire found for video: " + currentVideo->Title().value_or("") + " type " +
                      (beforeViewed ? "Before View " : "After view") + " video");
    return false;
  }
  auto run = std::make_shared<VideoQuestionaireDTO>();
  run->video = currentVideo;
  run->questionaire = std::move(questionaire);
  run->beforeViewed = beforeViewed;
  run->isHd = isHd;
  run->isVR = isVR;
  StartQuestionaire(std::move(run));
  return true;
}

void QuestionaireManager::StartQuestionaire(VideoQuestionaireRun data) { QuestionaireStarted.Invoke(data); }

std::shared_ptr<QuestionaireManager::Questionaire> QuestionaireManager::GetQuestionaire(const Video& video,
                                                                                       bool beforeViewed) {
  for (const auto& questionaire : OrvoVRPlayer::Library::OrvoPlayerLibrary::GetQuestionaires()) {
    // The first match in library order wins; null entries are skipped.
    if (questionaire && QuestionaireHasVideo(video, *questionaire, beforeViewed)) return questionaire;
  }
  return nullptr;
}

bool QuestionaireManager::QuestionaireHasVideo(const Video& video, const Questionaire& questionaire, bool beforeViewed) {
  if (!questionaire.Video) return false;
  for (const auto& entry : *questionaire.Video) {
    engine::Log::Info(engine::Log::Bool(questionaire.Enabled));
    if (!questionaire.Enabled) continue;
    const auto id = entry.Id();
    // Both ids must be present, so two missing ids do not count as a match. An entry whose Type is
    // true belongs before the video.
    if (id && video.id && *id == *video.id && entry.Type == beforeViewed) return true;
  }
  return false;
}

void QuestionaireManager::QuestionaireAnswered(VideoQuestionaireRun questionaire,
                                               std::vector<std::shared_ptr<QuestionDataUpload>> answered) {
  using KestrionCommons::Controllers::UserController;
  const UserController* users = UserController::Instance();
  const auto& user = users ? users->currentUser : nullptr;
  // "Guest" stands in when there is no controller, no user or no email.
  const std::string email = user && user->Email ? *user->Email : "Guest";
  for (auto& row : answered) {
    if (!row) continue;
    row->Brand = engine::Application::productName();
    row->UserEmail = email;
    filesQueue.push_back(std::move(row));
  }
  // Runs once after the whole batch is queued, even if it was empty, and before listeners hear
  // that the run is over.
  UpdateLocalSurveyAnswers();
  QuestionaireEnded(std::move(questionaire));
}

void QuestionaireManager::QuestionaireEnded(VideoQuestionaireRun questionaire) { QuestionaireFinished.Invoke(questionaire); }

void QuestionaireManager::QuestionaireDeclined(VideoQuestionaireRun questionaire) {
  QuestionaireFinished.Invoke(questionaire);
}

void QuestionaireManager::Fields(engine::FieldVisitor& v) {
  v.Field("QuestionaireStarted", QuestionaireStarted);
  v.Field("QuestionaireFinished", QuestionaireFinished);
}
