// One option of a question board's page: its letter, its text, the toggle that picks it and its marks.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"

class ActivityOptionbutton : public engine::Component {
 public:
  engine::Ref<engine::TextGraphic> titleLetter;
  engine::Ref<engine::TextGraphic> questionText;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Image> highlightColor;
  engine::Ref<engine::SceneObject> errorOverlay;
  engine::Ref<engine::SceneObject> correctOverlay;
  // Passes the option itself, so one handler can serve several options.
  CustomEvent<ActivityOptionbutton*> ButtonSelected;

  // The shown text is the answer: the board compares it with the correct ones, so changing the
  // text changes what is judged. Without a text widget it is empty, which the board treats as
  // unanswered.
  std::string Answer() const { return questionText ? questionText->text() : std::string(); }

  void SetQuestionText(const std::string& text, engine::ToggleGroup* group, engine::Color colour,
                       const std::string& nextQuestionId);
  // Call it after SetQuestionText to pick up the right colour.
  void SetTitle(const std::string& letter);
  void ResetToggles();
  void ResetOverlay();
  void SetCorrect();
  void SetError();

  void Fields(engine::FieldVisitor& v) override;
};
