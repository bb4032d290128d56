// A button that plays a short press animation and reports when it has ended.
#pragma once

#include <string>

#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"

// A press shows "button_highlight", a click plays "button_press" for `pressSeconds` (a slight shrink of
// the button), and at its end the state becomes "empty" and AnimationFinished is raised. A button
// disabled or destroyed during the animation reports nothing.
class AnimButtonBehaviour : public engine::Button {
 public:
  CustomEvent<AnimButtonBehaviour*> AnimationFinished;
  float pressSeconds = 0.12f;

  const std::string& currentState() const { return state_; }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnDisable() override;

 private:
  engine::Routine PressAnimation();
  void Play(std::string state) { state_ = std::move(state); }

  std::string state_ = "empty";
  engine::RoutineHandle press_;
};
