/*
 * Each frame samples the trigger, stick, touch pad and buttons into one reading and raises events
 * from the difference to the frame before. Update shifts the old reading, takes a new one and runs
 * the checks, which share the two readings and depend on that order. The source is chosen anew on
 * each read, so a headset appearing or going away switches between controller and keys in the next
 * frame.
 */
#include "vr/drivers/headset_controller_input.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/xr/xr_device.h"

namespace KestrionCommons::Vr::Controls {

using engine::Input;
using engine::KeyCode;

namespace {

// Gives 1, -1 or 0; both keys held cancel out to 0.
float KeyAxis(KeyCode negative, KeyCode positive) {
  return (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
}

}  // namespace

void HeadsetControllerInput::Fields(engine::FieldVisitor& v) {
  v.Field("hand", hand);
  v.Field("stickThreshold", stickThreshold);
  v.Field("controls", controls);
}

HeadsetControllerInput::Reading HeadsetControllerInput::Read(engine::XRNode hand) {
  Reading r;
  if (engine::XRDevice::isPresent()) {
    const engine::XRControllerState& c = engine::XRDevice::GetController(hand);
    r.trigger = c.trigger;
    r.stick = c.thumbstick;
    r.pad = c.touchpad;
    r.padTouched = c.touchpadTouched;
    r.back = c.IsPressed(engine::XRButton::Back);
    r.start = c.IsPressed(engine::XRButton::Menu);
    return r;
  }
  r.trigger = Input::GetMouseButton(0) ? 1.0f : 0.0f;
  r.stick = {KeyAxis(KeyCode::A, KeyCode::D), KeyAxis(KeyCode::S, KeyCode::W)};
  r.pad = {KeyAxis(KeyCode::LeftArrow, KeyCode::RightArrow), KeyAxis(KeyCode::DownArrow, KeyCode::UpArrow)};
  // Keys have no touch sensor, so a pad axis off zero counts as the touch; opposite arrows held
  // together do not.
  r.padTouched = r.pad.x != 0 || r.pad.y != 0;
  r.back = Input::GetKey(KeyCode::Escape);
  r.start = Input::GetKey(KeyCode::Tab);
  return r;
}

void HeadsetControllerInput::Update() {
  // Must come before the new read, or both readings would be equal and no press, release or push
  // would be noticed.
  before_ = now_;
  now_ = Read(hand);
  CheckFirstPressed();
  CheckKeepPressed();
  CheckReleased();
  CheckStick();
  CheckTouchpad();
  CheckButtons();
}

void HeadsetControllerInput::CheckFirstPressed() {
  if (now_.TriggerPressed() && !before_.TriggerPressed()) OnTriggerFirstPressed.Invoke(now_.trigger);
}

// Raised every frame the trigger is down, including the first, where it follows
// OnTriggerFirstPressed.
void HeadsetControllerInput::CheckKeepPressed() {
  if (now_.TriggerPressed()) OnTriggerPressed.Invoke(now_.trigger);
}

void HeadsetControllerInput::CheckReleased() {
  if (!now_.TriggerPressed() && before_.TriggerPressed()) OnTriggerReleased.Invoke();
}

void HeadsetControllerInput::ShowControls(bool show) {
  if (controls) controls->SetActive(show);
}

HeadsetControllerInput::Direction HeadsetControllerInput::StickDirection(engine::Vector2 stick) const {
  // The larger axis decides and a tie goes to the vertical: with a threshold of 0.5, (0.6, 0.6) is
  // Up, while (0.2, 0.5) is None because the limit itself does not count.
  if (std::fabs(stick.y) >= std::fabs(stick.x)) {
    if (stick.y > stickThreshold) return Direction::Up;
    if (stick.y < -stickThreshold) return Direction::Down;
    return Direction::None;
  }
  if (stick.x > stickThreshold) return Direction::Right;
  if (stick.x < -stickThreshold) return Direction::Left;
  return Direction::None;
}

void HeadsetControllerInput::CheckStick() {
  const Direction direction = StickDirection(now_.stick);
  // Swinging from Up straight to Right raises OnStickRight without passing the centre; returning
  // to None raises nothing.
  if (direction == StickDirection(before_.stick)) return;
  switch (direction) {
    case Direction::Up: OnStickUp.Invoke(); break;
    case Direction::Down: OnStickDown.Invoke(); break;
    case Direction::Left: OnStickLeft.Invoke(); break;
    case Direction::Right: OnStickRight.Invoke(); break;
    case Direction::None: break;
  }
}

void HeadsetControllerInput::CheckTouchpad() {
  // Only the frame the touch begins reports a position; sliding the finger afterwards is ignored.
  if (!now_.padTouched || before_.padTouched) return;
  OnVerticalTouched.Invoke(now_.pad.y);
  OnHorizontalTouched.Invoke(now_.pad.x);
}

void HeadsetControllerInput::CheckButtons() {
  if (now_.back && !before_.back) OnBackPressed.Invoke();
  if (now_.start && !before_.start) OnStartPressed.Invoke();
}

}  // namespace KestrionCommons::Vr::Controls
