// The events a headset's controller driver raises and the VR controls listen to.
#pragma once

#include "engine/core/component.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Vr::Controls {

// Filled by a concrete driver; listeners with an owner are skipped once the owner is destroyed.
class JoystickInputController : public engine::Component {
 public:
  ~JoystickInputController() override = 0;

  CustomEvent<float> OnTriggerFirstPressed;
  CustomEvent<float> OnTriggerPressed;
  CustomEvent<> OnTriggerReleased;
  CustomEvent<> OnStickDown;
  CustomEvent<> OnStickUp;
  CustomEvent<> OnStickLeft;
  CustomEvent<> OnStickRight;
  CustomEvent<float> OnVerticalTouched;
  CustomEvent<float> OnHorizontalTouched;

  static inline CustomEvent<> OnStartPressed;
  static inline CustomEvent<> OnBackPressed;
};

inline JoystickInputController::~JoystickInputController() = default;

}  // namespace KestrionCommons::Vr::Controls
