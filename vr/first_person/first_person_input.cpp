/*
 * Each frame hands the walker a move axis, from the joystick or the keys, and adds look deltas
 * from the arrow keys and the mouse. Only the mouse drag needs memory between frames.
 */
#include "vr/first_person/first_person_input.h"

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace KestrionCommons::Vr::FirstPerson {

using engine::Input;
using engine::KeyCode;

namespace {

float KeyAxis(KeyCode negative, KeyCode positive) {
  return (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
}

}  // namespace

void FirstPersonInput::Fields(engine::FieldVisitor& v) {
  v.Field("walker", walker);
  v.Field("joystick", joystick);
  v.Field("keyLookSpeed", keyLookSpeed);
}

void FirstPersonInput::Update() {
  engine::FirstPersonWalker* target = walker.Get();
  if (target == nullptr) return;
  if (joystick && joystick->pressed()) {
    target->SetMoveAxis(joystick->axis());
  } else {
    target->SetMoveAxis({KeyAxis(KeyCode::A, KeyCode::D), KeyAxis(KeyCode::S, KeyCode::W)});
  }
  const engine::Vector2 keys{KeyAxis(KeyCode::LeftArrow, KeyCode::RightArrow), KeyAxis(KeyCode::DownArrow, KeyCode::UpArrow)};
  // Scaled by the frame time so turning speed does not depend on the frame rate: 90 per second
  // over a 0.02 s frame gives 1.8.
  target->AddLookDelta(keys * (keyLookSpeed * engine::Time::deltaTime()));
  const engine::Vector2 mouse = Input::mousePosition();
  if (Input::GetMouseButton(1)) {
    // The first frame of a drag only marks its start, so the view does not jump.
    if (dragging_) target->AddLookDelta(mouse - lastMouse_);
    dragging_ = true;
  } else {
    dragging_ = false;
  }
  lastMouse_ = mouse;
}

}  // namespace KestrionCommons::Vr::FirstPerson
