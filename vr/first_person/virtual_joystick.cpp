/*
 * Turns pointer events into a move axis: a press fixes the origin, a drag divides the offset from
 * it by the radius, and release or disabling returns the axis to zero.
 */
#include "vr/first_person/virtual_joystick.h"

namespace KestrionCommons::Vr::FirstPerson {

void VirtualJoystick::OnPointerDown(engine::PointerEventData& e) {
  pressed_ = true;
  origin_ = e.position;
  axis_ = {};
}

void VirtualJoystick::OnDrag(engine::PointerEventData& e) {
  if (!pressed_ || radius <= 0) return;
  engine::Vector2 axis = (e.position - origin_) / radius;
  const float length = axis.magnitude();
  // Scaled as a whole, so the direction stays: 90 pixels right at radius 60 gives 1.5, cut to 1.
  if (length > 1) axis = axis / length;
  axis_ = axis;
}

void VirtualJoystick::OnPointerUp(engine::PointerEventData&) {
  pressed_ = false;
  axis_ = {};
}

void VirtualJoystick::OnDisable() {
  pressed_ = false;
  axis_ = {};
}

}  // namespace KestrionCommons::Vr::FirstPerson
