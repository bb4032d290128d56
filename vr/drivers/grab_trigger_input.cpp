/*
 * Listens to a controller driver's trigger events and turns them into calls on the grab control,
 * asking it at each event whether something is held.
 */
#include "vr/drivers/grab_trigger_input.h"

namespace KestrionCommons::Vr::Controls {

void GrabTriggerInput::Fields(engine::FieldVisitor& v) {
  v.Field("inputController", inputController);
  v.Field("grabController", grabController);
}

void GrabTriggerInput::Start() {
  // The driver is looked up only here, so one assigned after Start is not heard; the grab control
  // is looked up at each event.
  JoystickInputController* driver = inputController.Get();
  if (driver == nullptr) return;
  driver->OnTriggerFirstPressed.AddListener(this, &GrabTriggerInput::OnTriggerFirstPressed);
  driver->OnTriggerReleased.AddListener(this, &GrabTriggerInput::OnTriggerReleased);
}

void GrabTriggerInput::OnTriggerFirstPressed(float value) {
  GrabController* grab = grabController.Get();
  if (grab == nullptr) return;
  if (grab->Grabbing()) grab->OnReleasePerformed();
  else grab->OnTriggerPressed(value);
}

void GrabTriggerInput::OnTriggerReleased() {
  if (GrabController* grab = grabController.Get(); grab && grab->Grabbing()) grab->OnReleasePerformed();
}

}  // namespace KestrionCommons::Vr::Controls
