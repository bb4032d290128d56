/*
 * Runs the aim as two states kept in aiming_, read anew from the button or key each frame.
 */
#include "vr/drivers/controller_teleport.h"

#include "engine/input/input.h"
#include "engine/xr/xr_device.h"

namespace KestrionCommons::Vr::Controls {

void ControllerTeleport::Fields(engine::FieldVisitor& v) {
  TeleportController::Fields(v);
  v.Field("hand", hand);
  v.Field("aimButton", aimButton);
}

bool ControllerTeleport::AimHeld() const {
  if (engine::XRDevice::isPresent()) return engine::XRDevice::GetController(hand).IsPressed(aimButton);
  return engine::Input::GetKey(engine::KeyCode::E);
}

void ControllerTeleport::Update() {
  TeleportController::Update();
  if (Disabled()) {
    // Dropping aiming_ here means a later release finds no aim and lands nowhere.
    if (aiming_) RenderLine({});
    aiming_ = false;
    return;
  }
  const bool held = AimHeld();
  if (held) {
    if (!aiming_) OnStartTeleport.Invoke();
    aiming_ = true;
    CastLine();
  } else if (aiming_) {
    // No new cast is made on release, so the landing comes from the last held frame.
    aiming_ = false;
    Teleport();
  }
}

}  // namespace KestrionCommons::Vr::Controls
