// A question board: one page of lettered options per row of its question, judged on submit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "vr/activities/boards/menu.h"
#include "vr/activities/boards/questions_page.h"
#include "vr/activities/game/vantel_question.h"

class ActivityDrop;
class ActivitySign;

// The board's submit event, named so scene data can bind to it.
class OnSubmitButton : public CustomEvent<ActivitySign*> {};

// UIActivitiesManager listens to ButtonSubmitPressed on the boards it lists and passes the board
// it receives on to VantelGameManager, so the answer is handled outside this class.
class ActivitySign : public engine::Component {
 public:
  using Row = QuestionsPage::Row;

  // A board that already holds data is passed over when UIActivitiesManager hands out loaded
  // questions, so a question set earlier stays.
  std::shared_ptr<Vantel::Scenarios::VantelQuestion> activityData;
  engine::Ref<engine::SceneObject> signAnimator;
  engine::Ref<Menu> ballPivot;
  std::string questId;
  // UIActivitiesManager lowercases a copy of this before comparing it with the loaded ids, so
  // "Farm1" here finds a question whose id is "farm1".
  std::string questionId;
  engine::Ref<engine::SceneObject> questionsPageTemplate;
  engine::Ref<engine::SceneObject> pagesContainer;
  engine::Ref<QuestionsPage> currentQuestionPage;
  engine::Color colorToggle = engine::Color::white();
  engine::Ref<engine::Button> submitButton;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> backButton;
  bool disableToggles = false;
  bool hideButtons = false;
  engine::Ref<ActivityDrop> grabbable;
  std::string nextQuestionId;
  std::vector<engine::Ref<QuestionsPage>> pagesList;
  ::OnSubmitButton ButtonSubmitPressed;

  // Null when the board has no carry task, so callers test it before use.
  ActivityDrop* Grabbable() const { return grabbable.Get(); }
  const std::string& QuestId() const { return questId; }
  const std::string& QuestionId() const { return questionId; }
  std::string NextQuestionId() const;
  std::vector<QuestionsPage*> PagesList() const;
  const std::shared_ptr<Vantel::Scenarios::VantelQuestion>& ActivityData() const { return activityData; }

  void SetQuestionData(std::shared_ptr<Vantel::Scenarios::VantelQuestion> question);
  virtual void SetQuestions(const std::vector<Row>& rows);
  virtual void CheckVisibleButtons();
  virtual void LoadQuestions(const Row& row, int number);
  virtual void OnNextButton();
  // Inside the class this name hides the event class of the same name, which is why the type of
  // ButtonSubmitPressed needs its leading "::".
  virtual void OnSubmitButton();
  // On a quest reset, UIActivitiesManager calls this on its boards before the game manager resets
  // the quests.
  virtual void ResetSignState();
  virtual void SetOptionsCorrect();
  virtual void OnBackButton();
  void Open();
  void EnableGrabbable(bool enable);
  void ShowSphereInteractive(bool show);
  void HidePages();
  void ShowPageIndex(int index);
  void ShowNextPage();
  void ShowLastPage();
  static void ShowButton(engine::Button* button, bool show);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  // Gives 0 when there is no current page. That is also the default number of a page, so 0 alone
  // doesn't prove that a page exists.
  int CurrentPageNumber() const { return currentQuestionPage ? currentQuestionPage->PageNumber() : 0; }
};

// A board of a single page that shows only the correct answer's option; its buttons are bound in the scene.
class ActivityOneQuestion : public ActivitySign {
 public:
  void SetQuestions(const std::vector<Row>& rows) override;

 protected:
  // Doesn't call the base Start, so set-up added there won't reach this board.
  void Start() override {}
};
