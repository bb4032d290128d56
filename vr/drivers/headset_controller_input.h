// The controller driver: raises the joystick events from a headset controller, or from keys and mouse.
#pragma once

#include "engine/data/fields.h"
#include "engine/math/vector2.h"
#include "engine/xr/xr_types.h"
#include "vr/controls/ivr_input_controller.h"
#include "vr/controls/joystick_input_controller.h"

namespace KestrionCommons::Vr::Controls {

// Reads its hand's controller while a headset is present, else the window's keys and mouse (left button
// trigger, W/A/S/D stick, arrow keys touch pad, Escape back, Tab start), the simulated headset's own
// layout. Stick events come once per push past the threshold; touch-pad events once per touch.
class HeadsetControllerInput : public JoystickInputController, public Interfaces::IVRInputController {
 public:
  engine::XRNode hand = engine::XRNode::RightHand;
  float stickThreshold = 0.5f;
  engine::Ref<engine::SceneObject> controls;  // the controller model ShowControls switches

  void CheckFirstPressed() override;
  void CheckKeepPressed() override;
  void CheckReleased() override;
  void ShowControls(bool show) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  enum class Direction { None, Up, Down, Left, Right };
  struct Reading {
    float trigger = 0;
    engine::Vector2 stick;
    engine::Vector2 pad;
    bool padTouched = false;
    bool back = false;
    bool start = false;
    bool TriggerPressed() const { return trigger >= engine::XRControllerState::kPressThreshold; }
  };

  static Reading Read(engine::XRNode hand);
  Direction StickDirection(engine::Vector2 stick) const;
  void CheckStick();
  void CheckTouchpad();
  void CheckButtons();

  Reading now_;
  Reading before_;
};

}  // namespace KestrionCommons::Vr::Controls
