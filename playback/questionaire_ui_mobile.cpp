/*
 * Shows a run on the phone in two steps: an invitation, then the questions if the user accepts.
 * SetQuestionaire picks the invitation and already builds the question rows inside the hidden
 * panel, so accepting merely switches what is visible. Sending and declining are handled by the
 * base class, which calls ClearQuestionaire here to return the form to its idle state.
 */
#include "playback/questionaire_ui_mobile.h"

#include <utility>

namespace {

// An unset reference is ignored, so a scene may leave out a panel.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void QuestionaireUIControllerMobile::Start() {
  // This override hides the base's Start, so without this call the form would not subscribe to the
  // manager.
  QuestionaireUIController::Start();
  for (auto* accept : {&acceptQuestionairePreSurvey, &acceptQuestionairePostSurvey}) {
    if (auto* b = accept->Get()) b->onClick.AddListener(*this, [this] { OnAcceptQuestionaire(); });
  }
  // Going back from the questions counts as declining: the run ends and choices made so far are
  // dropped.
  for (auto* decline : {&declineQuestionairePreSurvey, &declineQuestionairePostSurvey, &backButton}) {
    if (auto* b = decline->Get()) b->onClick.AddListener(*this, [this] { OnDeclineQuestionaire(); });
  }
  if (auto* b = sendButton.Get()) b->onClick.AddListener(*this, [this] { OnSendQuestionaire(); });
  // The panel may be saved as active in the scene, so it is hidden here until a run is accepted.
  SetShown(questionaireContainer, false);
}

void QuestionaireUIControllerMobile::SetQuestionaire(VideoQuestionaireRun run) {
  // A run that replaces one still open starts from an empty form.
  if (currentQuestionaire) ClearQuestionaire();
  currentQuestionaire = std::move(run);
  // A run without a questionnaire stays the current one but shows no invitation.
  if (!currentQuestionaire || !currentQuestionaire->questionaire) return;
  const auto& questionaire = *currentQuestionaire->questionaire;
  if (auto* t = title.Get()) t->SetText(questionaire.Title.value_or(""));
  if (auto* d = description.Get()) d->SetText(questionaire.Description.value_or(""));
  // A run with beforeViewed true opens the pre-survey invitation, any other the post-survey one.
  SetShown(currentQuestionaire->beforeViewed ? invitationContainerPreSurvey : invitationContainerPostSurvey, true);
  if (!questionaire.Questions) return;
  for (const auto& question : *questionaire.Questions) {
    engine::SceneObject* copy = CopyUnder(questionTemplate, questionContainer);
    if (copy == nullptr) return;
    auto* row = copy->GetComponent<QuestionUI>();
    if (row == nullptr) continue;
    row->SetQuestions(question);
    questions.emplace_back(row);
  }
}

void QuestionaireUIControllerMobile::OnAcceptQuestionaire() {
  // Hiding both saves asking which one was open; the other is hidden already.
  SetShown(invitationContainerPreSurvey, false);
  SetShown(invitationContainerPostSurvey, false);
  SetShown(questionaireContainer, true);
}

void QuestionaireUIControllerMobile::ClearQuestionaire() {
  currentQuestionaire.reset();
  if (auto* t = title.Get()) t->SetText("");
  if (auto* d = description.Get()) d->SetText("");
  // The form drops its references before the rows are destroyed, so a late send has no old rows to
  // read.
  questions.clear();
  if (auto* container = questionContainer.Get()) {
    for (engine::SceneObject* child : container->transform().children()) engine::Destroy(*child);
  }
  // Once a run is over nothing of it stays on screen.
  SetShown(invitationContainerPreSurvey, false);
  SetShown(invitationContainerPostSurvey, false);
  SetShown(questionaireContainer, false);
}

// The names are the keys used by the scene data, so renaming one here cuts off the scenes that set
// it.
void QuestionaireUIControllerMobile::Fields(engine::FieldVisitor& v) {
  v.Field("invitationContainerPreSurvey", invitationContainerPreSurvey);
  v.Field("invitationContainerPostSurvey", invitationContainerPostSurvey);
  v.Field("acceptQuestionairePreSurvey", acceptQuestionairePreSurvey);
  v.Field("declineQuestionairePreSurvey", declineQuestionairePreSurvey);
  v.Field("acceptQuestionairePostSurvey", acceptQuestionairePostSurvey);
  v.Field("declineQuestionairePostSurvey", declineQuestionairePostSurvey);
  v.Field("backButton", backButton);
  v.Field("sendButton", sendButton);
  v.Field("questionaireContainer", questionaireContainer);
  v.Field("title", title);
  v.Field("description", description);
  v.Field("questionTemplate", questionTemplate);
  v.Field("questionContainer", questionContainer);
  v.Operation("OnAcceptQuestionaire", this, &QuestionaireUIControllerMobile::OnAcceptQuestionaire);
  // The operations name base class methods, but these are virtual, so an override would still be
  // the one called.
  v.Operation("OnDeclineQuestionaire", this, &QuestionaireUIController::OnDeclineQuestionaire);
  v.Operation("OnSendQuestionaire", this, &QuestionaireUIController::OnSendQuestionaire);
}
