/*
 * Opens a questionnaire popup from a manager's template and turns its two buttons into callbacks.
 * AddPopupQuestionaire waits for the end of the frame, copies the template, lets SetData build one
 * row per question, and then attaches the listeners before it announces the popup. The rows also
 * go to the headset form, so the popup itself keeps no answers. A press reaches the callbacks
 * through the SendButtonPressed and CancelButtonPressed events.
 */
#include "playback/questionaire_popup.h"

#include <utility>

#include "engine/data/fields_copy.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "playback/questionaire_ui.h"
#include "playback/questionaire_ui_vr.h"

// Rows are added to those already in the container, so a popup is filled once. Data without a
// questionnaire leaves the labels as they were, and one without questions still gets its title and
// subtitle.
void PopupQuestionaire::SetData(VideoQuestionaireRun data) {
  questionaireDTO = std::move(data);
  if (!questionaireDTO || !questionaireDTO->questionaire) return;
  const auto& questionaire = *questionaireDTO->questionaire;
  SetLabel(Title, questionaire.Title.value_or(""));
  SetLabel(Subtitle, questionaire.Description.value_or(""));
  if (!questionaire.Questions) return;
  for (const auto& question : *questionaire.Questions) {
    engine::SceneObject* copy = CopyUnder(questionTemplate, questionContainer);
    // A missing template would fail for the next question too, so the loop ends here, while a copy
    // without a QuestionUI costs just that one question.
    if (copy == nullptr) return;
    auto* row = copy->GetComponent<QuestionUI>();
    if (row == nullptr) continue;
    row->SetQuestions(question);
    if (auto* form = QuestionaireUIControllerVR::Instance()) form->AddQuestionUI(*row);
  }
}

void PopupQuestionaire::OnSendPressed() { SendButtonPressed.Invoke(); }
void PopupQuestionaire::OnCancelPressed() { CancelButtonPressed.Invoke(); }

void PopupQuestionaire::Fields(engine::FieldVisitor& v) {
  PopupAbstract::Fields(v);
  v.Field("questionTemplate", questionTemplate);
  v.Field("questionContainer", questionContainer);
  v.Field("sendButton", sendButton);
  v.Field("cancelButton", cancelButton);
  v.Field("SendButtonPressed", SendButtonPressed);
  v.Field("CancelButtonPressed", CancelButtonPressed);
  v.Operation("OnSendPressed", this, &PopupQuestionaire::OnSendPressed);
  v.Operation("OnCancelPressed", this, &PopupQuestionaire::OnCancelPressed);
}

engine::Routine AddPopupQuestionaire(PopupManager* manager, VideoQuestionaireRun questionaire,
                                     std::function<void()> YesEvent, std::function<void()> NoEvent) {
  // The manager can be destroyed while the routine waits. The reference then tests false, where
  // the bare pointer would dangle.
  const engine::Ref<PopupManager> self(manager);
  // Locals, not the parameters, go into the lambdas below.
  const VideoQuestionaireRun run = std::move(questionaire);
  std::function<void()> yes = std::move(YesEvent);
  std::function<void()> no = std::move(NoEvent);
  // The yes/no popup that asked hides the container when it closes in this frame; this shows it again after.
  co_await engine::EndOfFrame();
  if (!self) co_return;
  self->ShowCanvas();
  engine::SceneObject* original = self->questionaireTemplate.Get();
  if (original == nullptr) {
    engine::Log::Error("PopupManager: no template for PopupQuestionaire");
    co_return;
  }
  engine::SceneObject& copy = engine::Instantiate(*original);
  if (auto* rect = copy.GetComponent<engine::RectTransform>()) rect->SetLocalPosition({0, 0});
  auto* popup = copy.GetComponent<PopupQuestionaire>();
  if (popup == nullptr) {
    engine::Log::Error("PopupManager: the template " + original->name() + " has no PopupQuestionaire");
    // The copy already exists in the scene at this point, so it has to go before the routine gives
    // up.
    engine::Destroy(copy);
    co_return;
  }
  popup->SetData(run);
  const engine::Ref<PopupQuestionaire> shown(popup);
  // The buttons are pressed long after this routine has ended, so the lambda holds its own copies
  // of both references and checks them at the press.
  auto close = [self, shown] {
    if (self && shown) self->OnPopupClosed(*shown);
  };
  // An empty std::function throws when called, so a missing callback is not added; the button then
  // still closes the popup.
  if (yes) popup->SendButtonPressed.AddListener(*popup, yes);
  popup->SendButtonPressed.AddListener(*popup, close);
  if (no) popup->CancelButtonPressed.AddListener(*popup, no);
  popup->CancelButtonPressed.AddListener(*popup, close);
  self->SetPopupParent(copy);
  // Announced last, when the popup is filled, wired and in its place.
  self->OpenPopup.Invoke();
}
