// One page of a question board: the question text and its lettered options, optionally shuffled.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "backend/spreadsheets/spreadsheet_model.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "vr/activities/boards/activity_optionbutton.h"

class QuestionsPage : public engine::Component {
 public:
  using Row = KestrionCommons::GoogleSheets::Model::Row;

  // The letters of the options, top down; options past its end are numbered.
  static constexpr std::string_view kLetters = "abcdefghijkmnln";

  engine::Ref<engine::TextGraphic> titleText;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  engine::Ref<engine::SceneObject> optionButtonTemplate;
  bool randomQuestions = true;
  bool hideSubtitle = false;
  int32_t pageNumber = 0;
  std::string nextQuestionId;
  std::vector<engine::Ref<ActivityOptionbutton>> optionbuttons;
  engine::Ref<ActivityOptionbutton> selected;
  // A number in [low, high]; tests replace it.
  std::function<int(int low, int high)> random;

  QuestionsPage();

  const std::string& NextQuestionId() const { return nextQuestionId; }
  int32_t PageNumber() const { return pageNumber; }
  void SetPageNumber(int32_t number) { pageNumber = number; }
  std::vector<ActivityOptionbutton*> OptionButtons() const;
  ActivityOptionbutton* Selected() const { return selected.Get(); }

  virtual void LoadQuestions(const Row* row, engine::Color colour);
  virtual void SetQuestionLetters();
  void OnAnswerSelected(ActivityOptionbutton* option) { selected = engine::Ref<ActivityOptionbutton>(option); }
  void DisableToggles();
  void HideTitle();
  void ResetOptionsToggle();
  void ResetOptionsOverlays();
  void SetOptionsCorrect(const std::vector<std::string>& answers);

  void Fields(engine::FieldVisitor& v) override;

 private:
  std::mt19937 engine_;
};
