// The teleport driver: aims while a controller button is held and lands where it is let go.
#pragma once

#include "engine/data/fields.h"
#include "engine/xr/xr_types.h"
#include "vr/controls/teleport_controller.h"

namespace KestrionCommons::Vr::Controls {

// Raises OnStartTeleport when aiming begins. While Disabled it neither aims nor lands, and an aim under
// way is dropped. Without a headset the E key stands for the button (the simulated headset's primary).
class ControllerTeleport : public TeleportController {
 public:
  engine::XRNode hand = engine::XRNode::RightHand;
  engine::XRButton aimButton = engine::XRButton::Primary;

  bool IsAiming() const { return aiming_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  bool AimHeld() const;
  bool aiming_ = false;
};

}  // namespace KestrionCommons::Vr::Controls
