// Puts its object where a tracked controller is, inside the rig.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/xr/xr_types.h"

namespace KestrionCommons::Vr::Controls {

// The object's local pose becomes the controller's pose in the tracking space, so its parent must be the
// rig (the camera's parent). An untracked controller leaves the object where it was.
class TrackedHand : public engine::Component {
 public:
  engine::XRNode hand = engine::XRNode::RightHand;

  void Fields(engine::FieldVisitor& v) override { v.Field("hand", hand); }

 protected:
  void Update() override;
};

}  // namespace KestrionCommons::Vr::Controls
