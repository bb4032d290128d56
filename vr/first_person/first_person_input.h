// Drives the first-person walker from the on-screen joystick, or from the keyboard and mouse.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/physics/first_person_walker.h"
#include "vr/first_person/virtual_joystick.h"

namespace KestrionCommons::Vr::FirstPerson {

// Moves with the joystick while it is held, else with W/A/S/D; looks with the arrow keys and with the
// mouse dragged while its right button is held.
class FirstPersonInput : public engine::Component {
 public:
  engine::Ref<engine::FirstPersonWalker> walker;
  engine::Ref<VirtualJoystick> joystick;
  float keyLookSpeed = 90;  // look units per second of a held arrow key

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  engine::Vector2 lastMouse_;
  bool dragging_ = false;
};

}  // namespace KestrionCommons::Vr::FirstPerson
