// The base of the VR controls that listen to a controller driver.
#pragma once

#include <concepts>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "vr/controls/joystick_input_controller.h"

namespace KestrionCommons::Vr::Controls {

// Subscribes to its driver once when its scene starts, and again on every SetInputController.
class BaseController : public engine::Component {
 public:
  engine::Ref<JoystickInputController> inputController;
  bool set = false;

  // Subscribes every time, also when already subscribed: the handlers then run once per call.
  template <std::derived_from<JoystickInputController> T>
  void SetInputController(T& driver) {
    inputController = engine::Ref<JoystickInputController>(&driver);
    RegisterInputEvents();
    set = true;
  }

  void Fields(engine::FieldVisitor& v) override { v.Field("inputController", inputController); }

 protected:
  void Start() override {
    if (inputController && !set) {
      RegisterInputEvents();
      set = true;
    }
  }
  virtual void RegisterInputEvents() = 0;
};

}  // namespace KestrionCommons::Vr::Controls
