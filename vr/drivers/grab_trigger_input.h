// Binds a controller driver's trigger to a grab control.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "vr/controls/grab_controller.h"
#include "vr/controls/joystick_input_controller.h"

namespace KestrionCommons::Vr::Controls {

// A trigger press grabs when nothing is held; while holding, the press and the release each count as a
// release action. So the letting go of the grabbing click arms the release, and the next click (at least
// half a second later) drops the object: click to pick up, click to put down.
class GrabTriggerInput : public engine::Component {
 public:
  engine::Ref<JoystickInputController> inputController;
  engine::Ref<GrabController> grabController;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void OnTriggerFirstPressed(float value);
  void OnTriggerReleased();
};

}  // namespace KestrionCommons::Vr::Controls
