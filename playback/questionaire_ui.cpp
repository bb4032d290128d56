/*
 * Builds question and answer rows from templates and turns the chosen options into upload rows. A
 * form subscribes to the manager in Start, receives a run through SetQuestionaire, and on send
 * reads the answers back from the live rows. Sending and declining both report the run to the
 * manager first and clear the form last. The option texts on screen double as the data, so what is
 * sent is what the user saw.
 */
#include "playback/questionaire_ui.h"

#include "engine/data/fields_copy.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "playback/questionaire_manager.h"

engine::SceneObject* CopyUnder(const engine::Ref<engine::SceneObject>& original, const engine::Ref<engine::SceneObject>& parent) {
  // Null tells the caller to stop, as a missing template would fail for each further row.
  engine::SceneObject* source = original.Get();
  if (source == nullptr) {
    engine::Log::Error("Questionaire: a template is missing");
    return nullptr;
  }
  engine::SceneObject& copy = engine::Instantiate(*source);
  if (auto* container = parent.Get()) copy.transform().SetParent(&container->transform());
  // Position and scale are relative to the parent, so they are set after the move. Without a
  // parent the copy stays where Instantiate put it.
  if (auto* rect = copy.GetComponent<engine::RectTransform>()) {
    rect->SetLocalPosition({0, 0});
    rect->SetLocalScale({1, 1});
  }
  return &copy;
}

std::string QuestionAnswerUI::Answer() const {
  const auto* label = answer.Get();
  return label ? label->text() : std::string();
}

bool QuestionAnswerUI::IsSelected() const {
  const auto* t = toggle.Get();
  return t && t->isOn();
}

// The row must already be under its container, because the toggle group is looked up on the
// parent.
void QuestionAnswerUI::SetAnswer(const KestrionCommons::Firebase::Model::QuestionOption& option) {
  toggle = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
  if (auto* label = answer.Get()) label->SetText(option.Answer.value_or(""));
  auto* t = toggle.Get();
  if (t == nullptr) return;
  // Switched off before it joins the group, and without notifying, so that filling the form does
  // not look like a user's choice.
  t->SetIsOnWithoutNotify(false);
  auto* parent = transform().parent();
  t->SetGroup(parent ? parent->sceneObject().GetComponent<engine::ToggleGroup>() : nullptr);
}

void QuestionAnswerUI::Fields(engine::FieldVisitor& v) {
  v.Field("answer", answer);
  v.Field("toggle", toggle);
}

std::string QuestionUI::Title() const {
  const auto* label = title.Get();
  return label ? label->text() : std::string();
}

// Options are added to `answers` without clearing it, so this is meant for a fresh copy. A
// question without options still shows its texts but can never be answered.
void QuestionUI::SetQuestions(const KestrionCommons::Firebase::Model::Question& question) {
  if (auto* label = title.Get()) label->SetText(question.Title.value_or(""));
  if (auto* label = description.Get()) label->SetText(question.Description.value_or(""));
  if (!question.Options) return;
  for (const auto& option : *question.Options) {
    engine::SceneObject* copy = CopyUnder(answerTemplate, answersContainer);
    if (copy == nullptr) return;
    auto* row = copy->GetComponent<QuestionAnswerUI>();
    if (row == nullptr) continue;
    row->SetAnswer(option);
    answers.emplace_back(row);
  }
}

std::string QuestionUI::GetAnswer() const {
  for (const auto& option : answers) {
    // References to destroyed options are empty and are passed over.
    if (const auto* live = option.Get(); live && live->IsSelected()) return live->Answer();
  }
  return {};
}

// An option with an empty text counts as no answer even when it is on, so its question yields no
// row.
bool QuestionUI::IsAnswered() const { return !GetAnswer().empty(); }

// The list of answers is left out, as SetQuestions fills it at run time.
void QuestionUI::Fields(engine::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("description", description);
  v.Field("answersContainer", answersContainer);
  v.Field("answerTemplate", answerTemplate);
}

// The manager has to exist by now: a form that finds none does not subscribe later and hears no
// runs.
void QuestionaireUIController::Start() {
  if (auto* manager = QuestionaireManager::Instance()) {
    manager->QuestionaireStarted.AddListener(this, &QuestionaireUIController::SetQuestionaire);
  }
}

void QuestionaireUIController::OnSendQuestionaire() {
  auto* manager = QuestionaireManager::Instance();
  // A second press after the run was cleared has nothing to send.
  if (!currentQuestionaire || manager == nullptr) return;
  // Keeps the run at hand for the call below, whatever happens to currentQuestionaire meanwhile.
  const VideoQuestionaireRun run = currentQuestionaire;
  std::vector<std::shared_ptr<KestrionCommons::Firebase::Model::QuestionDataUpload>> rows;
  for (const auto& question : questions) {
    const auto* live = question.Get();
    if (live == nullptr || !live->IsAnswered()) continue;
    auto row = std::make_shared<KestrionCommons::Firebase::Model::QuestionDataUpload>();
    row->Title = run->questionaire ? run->questionaire->Title.value_or("") : std::string();
    row->Question = live->Title();
    row->Answer = live->GetAnswer();
    row->Pre = run->beforeViewed;
    row->VideoTitle = run->video ? run->video->Title().value_or("") : std::string();
    rows.push_back(std::move(row));
  }
  // Called even with no rows, because the run has to finish either way. Clearing comes after,
  // since the rows are read from labels that it removes.
  manager->QuestionaireAnswered(run, std::move(rows));
  ClearQuestionaire();
}

void QuestionaireUIController::OnDeclineQuestionaire() {
  auto* manager = QuestionaireManager::Instance();
  // As with sending, a second press finds no run and does not end it twice.
  if (!currentQuestionaire || manager == nullptr) return;
  manager->QuestionaireEnded(currentQuestionaire);
  ClearQuestionaire();
}
