/*
 * Turns a joystick driver's stick and touch events into the static step events, each raised with
 * stepDistance. Stick events go straight to a step method, while touch axes must first pass a
 * threshold. Both routes end in Step, which checks the disabled flag that all walk controls share.
 */
#include "vr/controls/walk_controller.h"

namespace KestrionCommons::Vr::Controls {

void WalkController::Fields(engine::FieldVisitor& v) {
  BaseController::Fields(v);
  v.Field("stepDistance", stepDistance);
}

void WalkController::RegisterInputEvents() {
  JoystickInputController* driver = inputController.Get();
  if (driver == nullptr) return;
  driver->OnStickDown.AddListener(this, &WalkController::StepBackwards);
  driver->OnStickUp.AddListener(this, &WalkController::StepForward);
  driver->OnStickLeft.AddListener(this, &WalkController::StepLeft);
  driver->OnStickRight.AddListener(this, &WalkController::StepRight);
  driver->OnHorizontalTouched.AddListener(this, &WalkController::OnHorizontalTouched);
  driver->OnVerticalTouched.AddListener(this, &WalkController::OnVerticalTouched);
}

// Mirrors RegisterInputEvents pair by pair, so a listener added there needs its removal here, or
// the driver would go on calling a destroyed control.
void WalkController::OnDestroy() {
  JoystickInputController* driver = inputController.Get();
  if (driver == nullptr) return;
  driver->OnStickDown.RemoveListener(this, &WalkController::StepBackwards);
  driver->OnStickUp.RemoveListener(this, &WalkController::StepForward);
  driver->OnStickLeft.RemoveListener(this, &WalkController::StepLeft);
  driver->OnStickRight.RemoveListener(this, &WalkController::StepRight);
  driver->OnHorizontalTouched.RemoveListener(this, &WalkController::OnHorizontalTouched);
  driver->OnVerticalTouched.RemoveListener(this, &WalkController::OnVerticalTouched);
}

// The comparison is strict: 0.5 does nothing, 0.51 steps right and -0.51 left. The axis only picks
// the direction; the step length stays stepDistance.
void WalkController::OnHorizontalTouched(float axis) {
  if (axis < -kTouchThreshold) StepLeft();
  else if (axis > kTouchThreshold) StepRight();
}

void WalkController::OnVerticalTouched(float axis) {
  if (axis < -kTouchThreshold) StepBackwards();
  else if (axis > kTouchThreshold) StepForward();
}

void WalkController::StepForward() { Step(WalkForward); }
void WalkController::StepBackwards() { Step(WalkBackwards); }
void WalkController::StepLeft() { Step(StrafeLeft); }
void WalkController::StepRight() { Step(StrafeRight); }

void WalkController::Step(CustomEvent<float>& event) const {
  if (disabled) return;
  event.Invoke(stepDistance);
}

}  // namespace KestrionCommons::Vr::Controls
