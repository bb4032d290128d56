/*
 * Turns presses and drags into a knob position and an axis. Update records the knob's centre once,
 * in screen and in local coordinates; the pointer handlers then measure from the screen one. A
 * release moves the knob back and zeroes the axis.
 */
#include "foundation/behaviours/joystick_control.h"

#include "engine/device/orientation.h"
#include "engine/ui/rect_transform.h"

namespace KestrionCommons::Utils {
namespace {

// Where the object's pivot is on the screen (its world position under a screen-space canvas).
engine::Vector2 ScreenPosition(const engine::SceneObject& object) { return engine::ComputeSpaceOf(object).origin; }

engine::Vector2 LocalPosition(const engine::SceneObject& object) {
  const auto* rt = object.GetComponent<engine::RectTransform>();
  return rt ? rt->localPosition() : engine::Vector2{};
}

// The screen point is converted into the parent's space, because a local position is relative to
// the parent. Without a RectTransform or a parent nothing moves.
void SetScreenPosition(engine::SceneObject& object, engine::Vector2 screen) {
  auto* rt = object.GetComponent<engine::RectTransform>();
  const engine::Transform* above = object.transform().parent();
  if (rt == nullptr || above == nullptr) return;
  rt->SetLocalPosition(engine::ComputeSpaceOf(above->sceneObject()).FromScreen(screen));
}

}  // namespace

// The flag makes this a single capture, so later drags of the knob cannot shift the centre.
void JoystickControl::Update() {
  if (landscapechanged || !joystick) return;
  if (engine::DeviceInput::orientation() != engine::DeviceOrientation::LandscapeLeft) return;
  initPosition = ScreenPosition(*joystick);
  initPositionLocal = LocalPosition(*joystick);
  landscapechanged = true;
}

// With radio 30, an offset of (60, 80) is 100 long and is scaled by 0.3 to (18, 24), giving an
// Axis of (0.6, 0.8). An offset of (15, 0) stays as it is and gives (0.5, 0).
void JoystickControl::MoveKnob(engine::Vector2 pointer) {
  engine::Vector2 offset = pointer - initPosition;
  const float distance = offset.magnitude();
  if (distance > radio) offset = offset * (radio / distance);  // onto the circle, along the same line
  Axis = offset / radio;
  if (joystick) SetScreenPosition(*joystick, initPosition + offset);
}

void JoystickControl::OnPointerDown(engine::PointerEventData& eventData) { MoveKnob(eventData.position); }

void JoystickControl::OnDrag(engine::PointerEventData& eventData) { MoveKnob(eventData.position); }

void JoystickControl::OnPointerUp(engine::PointerEventData&) {
  if (joystick) {
    SetScreenPosition(*joystick, initPosition);
    // Written last, so the knob rests on the recorded local position itself, not on one converted
    // from the screen.
    if (auto* rt = joystick->GetComponent<engine::RectTransform>()) rt->SetLocalPosition(initPositionLocal);
  }
  Axis = {0, 0};
}

void JoystickControl::Fields(engine::FieldVisitor& v) {
  v.Field("parent", parent);
  v.Field("joystickBG", joystickBG);
  v.Field("joystick", joystick);
  v.Field("radio", radio);
}

}  // namespace KestrionCommons::Utils
