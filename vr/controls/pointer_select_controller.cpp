/*
 * Decides when a trigger press may select, and leaves the selecting to the subclass's TrySelect.
 * Presses come from the driver, while the static teleport events switch the teleporting flag that
 * blocks selection.
 */
#include "vr/controls/pointer_select_controller.h"

#include "vr/controls/teleport_controller.h"

namespace KestrionCommons::Vr::Controls {

void PointerSelectController::Fields(engine::FieldVisitor& v) {
  BaseController::Fields(v);
  v.Field("grabController", grabController);
  v.Field("layers", layers);
  v.Field("rayLength", rayLength);
}

void PointerSelectController::RegisterInputEvents() {
  // The teleport events are registered even without a driver, as they belong to the class and not
  // to an instance.
  if (JoystickInputController* driver = inputController.Get()) {
    driver->OnTriggerFirstPressed.AddListener(this, &PointerSelectController::OnTriggerFirstPressed);
  }
  TeleportController::OnStartTeleport.AddListener(this, &PointerSelectController::OnStartTeleport);
  TeleportController::OnTeleport.AddListener(this, &PointerSelectController::OnTeleport);
}

// Mirrors RegisterInputEvents. The static events outlive this component, and the driver may
// already be gone, hence the check.
void PointerSelectController::OnDestroy() {
  if (JoystickInputController* driver = inputController.Get()) {
    driver->OnTriggerFirstPressed.RemoveListener(this, &PointerSelectController::OnTriggerFirstPressed);
  }
  TeleportController::OnStartTeleport.RemoveListener(this, &PointerSelectController::OnStartTeleport);
  TeleportController::OnTeleport.RemoveListener(this, &PointerSelectController::OnTeleport);
}

void PointerSelectController::OnTriggerFirstPressed(float) {
  // Without a grab control nothing counts as held, so only a teleport can block the press.
  const bool holding = grabController && grabController->Grabbing();
  if (!holding && !teleporting) TrySelect();
}

void PointerSelectController::OnStartTeleport() { teleporting = true; }

void PointerSelectController::OnTeleport(engine::Vector3) { teleporting = false; }

}  // namespace KestrionCommons::Vr::Controls
