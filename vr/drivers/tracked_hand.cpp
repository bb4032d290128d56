/*
 * Copies the tracked controller's pose to the object's local position and rotation each frame,
 * leaving it alone without a headset or tracking.
 */
#include "vr/drivers/tracked_hand.h"

#include "engine/xr/xr_device.h"

namespace KestrionCommons::Vr::Controls {

void TrackedHand::Update() {
  if (!engine::XRDevice::isPresent() || !engine::XRDevice::GetController(hand).tracked) return;
  const engine::Pose pose = engine::XRDevice::GetNodePose(hand);
  transform().SetLocalPosition(pose.position);
  transform().SetLocalRotation(pose.rotation);
}

}  // namespace KestrionCommons::Vr::Controls
