// Step walking: a stick push or a firm touch-pad touch moves the player one step.
#pragma once

#include "engine/data/fields.h"
#include "foundation/custom_event.h"
#include "vr/controls/base_controller.h"

namespace KestrionCommons::Vr::Controls {

// Raises a static step event with the step length; a listener moves the player.
class WalkController : public BaseController {
 public:
  static constexpr float kTouchThreshold = 0.5f;

  float stepDistance = 4;

  static inline CustomEvent<float> WalkForward;
  static inline CustomEvent<float> WalkBackwards;
  static inline CustomEvent<float> StrafeLeft;
  static inline CustomEvent<float> StrafeRight;

  static bool Disabled() { return disabled; }
  static void SetDisabled(bool value) { disabled = value; }

  void StepForward();
  void StepBackwards();
  void StepLeft();
  void StepRight();
  void OnHorizontalTouched(float axis);
  void OnVerticalTouched(float axis);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void RegisterInputEvents() override;
  void OnDestroy() override;

 private:
  static inline bool disabled = false;
  void Step(CustomEvent<float>& event) const;
};

}  // namespace KestrionCommons::Vr::Controls
