/*
 * Runs a question board: it turns question rows into pages, moves between them and judges the
 * chosen answers. The first row fills the page already in the scene and later rows fill copies of
 * a template. The page list and the current page are shared by the button handlers, which turn the
 * page and then work out anew which buttons show. A submit that passes opens the ball, lets the
 * carried object be grabbed and tells the listeners.
 */
#include "vr/activities/boards/activity_sign.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields_copy.h"
#include "vr/activities/carry/activity_drop.h"

void ActivitySign::Fields(engine::FieldVisitor& v) {
  v.Field("signAnimator", signAnimator);
  v.Field("ballPivot", ballPivot);
  v.Field("questId", questId);
  v.Field("questionId", questionId);
  v.Field("questionsPageTemplate", questionsPageTemplate);
  v.Field("pagesContainer", pagesContainer);
  v.Field("currentQuestionPage", currentQuestionPage);
  v.Field("colorToggle", colorToggle);
  v.Field("submitButton", submitButton);
  v.Field("nextButton", nextButton);
  v.Field("backButton", backButton);
  v.Field("disableToggles", disableToggles);
  v.Field("hideButtons", hideButtons);
  v.Field("grabbable", grabbable);
  v.Field("nextQuestionId", nextQuestionId);
  v.Field("ButtonSubmitPressed", ButtonSubmitPressed);
  v.Operation("OnSubmitButton", this, &ActivitySign::OnSubmitButton);
  v.Operation("OnNextButton", this, &ActivitySign::OnNextButton);
  v.Operation("OnBackButton", this, &ActivitySign::OnBackButton);
  v.Operation("SetOptionsCorrect", this, &ActivitySign::SetOptionsCorrect);
}

void ActivitySign::Start() {
  if (submitButton) submitButton->onClick.AddListener(*this, [this] { OnSubmitButton(); });
  if (nextButton) nextButton->onClick.AddListener(*this, [this] { OnNextButton(); });
  if (backButton) backButton->onClick.AddListener(*this, [this] { OnBackButton(); });
}

std::string ActivitySign::NextQuestionId() const {
  return currentQuestionPage ? currentQuestionPage->NextQuestionId() : std::string();
}

// Leaves out pages that no longer exist, so positions in the result can differ from those in
// pagesList.
std::vector<QuestionsPage*> ActivitySign::PagesList() const {
  std::vector<QuestionsPage*> pages;
  for (const auto& ref : pagesList) {
    if (ref) pages.push_back(ref.Get());
  }
  return pages;
}

void ActivitySign::SetQuestionData(std::shared_ptr<Vantel::Scenarios::VantelQuestion> question) {
  // A null question leaves the pages as they are, but submits are refused from then on.
  activityData = std::move(question);
  if (activityData) SetQuestions(activityData->Data());
}

void ActivitySign::SetQuestions(const std::vector<Row>& rows) {
  if (rows.empty() || !currentQuestionPage) return;
  currentQuestionPage->LoadQuestions(&rows[0], colorToggle);
  currentQuestionPage->SetPageNumber(0);
  pagesList.push_back(currentQuestionPage);
  for (std::size_t n = 1; n < rows.size(); ++n) LoadQuestions(rows[n], static_cast<int>(n));
  // All pages are hidden before the first is shown, since a fresh copy may be active.
  HidePages();
  currentQuestionPage->sceneObject().SetActive(true);
  CheckVisibleButtons();
  if (disableToggles) {
    for (QuestionsPage* page : PagesList()) page->DisableToggles();
  }
}

void ActivitySign::LoadQuestions(const Row& row, int number) {
  // Without a template or a container the board keeps just its first page.
  if (!questionsPageTemplate || !pagesContainer) return;
  engine::SceneObject& copy = engine::Instantiate(*questionsPageTemplate, &pagesContainer->transform());
  // The copy sits exactly on the container, wherever the template itself was placed.
  copy.transform().SetLocalPosition({});
  copy.transform().SetLocalRotation(engine::Quaternion::identity());
  auto* page = copy.GetComponent<QuestionsPage>();
  if (page == nullptr) return;
  page->LoadQuestions(&row, colorToggle);
  page->SetPageNumber(number);
  pagesList.emplace_back(page);
}

void ActivitySign::CheckVisibleButtons() {
  ShowButton(submitButton.Get(), false);
  ShowButton(nextButton.Get(), false);
  ShowButton(backButton.Get(), false);
  if (hideButtons) return;
  // With three pages, page 0 offers next, page 1 next and back, and page 2 submit and back. A
  // board with fewer than two pages offers submit alone.
  const int count = static_cast<int>(pagesList.size());
  const int current = CurrentPageNumber();
  if (count < 2) {
    ShowButton(submitButton.Get(), true);
  } else if (current == count - 1) {
    ShowButton(submitButton.Get(), true);
    ShowButton(backButton.Get(), true);
  } else if (current == 0) {
    ShowButton(nextButton.Get(), true);
  } else {
    ShowButton(nextButton.Get(), true);
    ShowButton(backButton.Get(), true);
  }
}

void ActivitySign::OnNextButton() {
  if (pagesList.size() > 1) ShowNextPage();
  CheckVisibleButtons();
}

void ActivitySign::OnBackButton() {
  ShowLastPage();
  CheckVisibleButtons();
}

void ActivitySign::OnSubmitButton() {
  // Without its question the board has nothing to judge against; it is never accepted.
  if (!activityData) {
    engine::Log::Info("This board has no question yet");
    return;
  }
  // On the last page this turns nothing, because ShowPageIndex refuses an index past the end; a
  // submit from an earlier page moves one page on.
  OnNextButton();
  const auto pages = PagesList();
  // All pages are checked before any is marked, so an unfinished board shows no right or wrong
  // marks from this attempt.
  for (QuestionsPage* page : pages) {
    if (page->Selected() == nullptr || page->Selected()->Answer().empty()) {
      engine::Log::Info("Some questions were left unanswered");
      return;
    }
  }
  const auto& corrects = activityData->Corrects();
  bool accepted = true;
  // The loop does not stop at the first wrong answer, so every page gets its mark.
  for (QuestionsPage* page : pages) {
    page->ResetOptionsOverlays();
    ActivityOptionbutton* option = page->Selected();
    // The comparison is exact: "Right" does not match "right".
    if (std::find(corrects.begin(), corrects.end(), option->Answer()) != corrects.end()) {
      option->SetCorrect();
    } else {
      option->SetError();
      accepted = false;
    }
  }
  if (!accepted) {
    engine::Log::Info("Some answers are wrong! UI side");
    return;
  }
  Open();
  // Must come after OnNextButton, whose refresh of the buttons can show submit again.
  ShowButton(submitButton.Get(), false);
  EnableGrabbable(true);
  // Sent last, so listeners find the board already opened and the object enabled.
  ButtonSubmitPressed.Invoke(this);
}

void ActivitySign::ResetSignState() {
  for (QuestionsPage* page : PagesList()) {
    page->ResetOptionsToggle();
    page->ResetOptionsOverlays();
  }
  ShowButton(submitButton.Get(), true);
  // Open only clicks the pivot, so the check keeps a reset from clicking one that is not opened.
  if (ballPivot && ballPivot->IsOpened()) Open();
  ShowSphereInteractive(false);
  if (ActivityDrop* drop = Grabbable()) drop->Reset();
  // Has to follow the drop's Reset, which makes the object grabbable again.
  EnableGrabbable(false);
}

void ActivitySign::SetOptionsCorrect() {
  if (!activityData) return;
  // Marks the correct options from the question itself, without looking at what was selected, and
  // then takes the submit button away.
  for (QuestionsPage* page : PagesList()) page->SetOptionsCorrect(activityData->Corrects());
  ShowButton(submitButton.Get(), false);
}

void ActivitySign::Open() {
  if (ballPivot) ballPivot->ClickHandler();
}

void ActivitySign::EnableGrabbable(bool enable) {
  if (ActivityDrop* drop = Grabbable()) drop->Enable(enable);
}

void ActivitySign::ShowSphereInteractive(bool show) {
  if (!signAnimator) return;
  if (engine::Transform* mesh = signAnimator->transform().Find("mesh")) mesh->sceneObject().SetActive(show);
}

void ActivitySign::HidePages() {
  for (QuestionsPage* page : PagesList()) page->sceneObject().SetActive(false);
}

void ActivitySign::ShowPageIndex(int index) {
  // Checked before anything is hidden, so a bad index or a page that is gone leaves the current
  // page on show.
  if (index < 0 || index >= static_cast<int>(pagesList.size()) || !pagesList[index]) return;
  HidePages();
  currentQuestionPage = pagesList[index];
  currentQuestionPage->sceneObject().SetActive(true);
}

void ActivitySign::ShowNextPage() { ShowPageIndex(CurrentPageNumber() + 1); }

// "Last" here means the previous page; from page 0 it stays on page 0.
void ActivitySign::ShowLastPage() { ShowPageIndex(std::max(0, CurrentPageNumber() - 1)); }

void ActivitySign::ShowButton(engine::Button* button, bool show) {
  if (button != nullptr) button->sceneObject().SetActive(show);
}

// Uses the first row only and adds no copies, so the board has a single page and the buttons that
// go with it.
void ActivityOneQuestion::SetQuestions(const std::vector<Row>& rows) {
  if (rows.empty() || !currentQuestionPage) return;
  currentQuestionPage->LoadQuestions(&rows[0], colorToggle);
  currentQuestionPage->SetPageNumber(0);
  pagesList.push_back(currentQuestionPage);
  HidePages();
  currentQuestionPage->sceneObject().SetActive(true);
  CheckVisibleButtons();
  if (disableToggles) currentQuestionPage->DisableToggles();
  const auto options = currentQuestionPage->OptionButtons();
  // Starts at 1 to leave the first option visible; with one option or none, nothing is hidden.
  for (std::size_t i = 1; i < options.size(); ++i) options[i]->sceneObject().SetActive(false);
}
