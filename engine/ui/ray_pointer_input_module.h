// The input module of pointers that are rays: a controller's laser or the head's gaze, on world-space canvases.
#pragma once

#include <optional>

#include "engine/math/ray.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "engine/xr/xr_types.h"

namespace engine {

// Casts its ray against world-space canvases and sends enter, exit, down, up, click and drag through the
// same routing as the mouse: the controller's trigger is the button. The ray is the controller's laser
// (from the controller's pose along its forward) or the head's gaze (from the main camera along its
// forward; the button is still that controller's trigger). Without a ray (no XR device, an untracked
// controller, no main camera) the pointer is nowhere: what it was on is exited and a held press is
// released without a click.
class RayPointerInputModule : public BaseInputModule {
 public:
  enum class RaySource { Controller = 0, Gaze = 1 };

  RaySource source = RaySource::Controller;
  XRNode hand = XRNode::RightHand;
  float maxDistance = 100;

  // Its pointer's id: -10 for a gaze, -11 for the left controller's laser, -12 for the right one's.
  int pointerId() const;
  void Process() override;
  bool IsPointerOverGameObject(int pointerId) const override;

  // The pointer as of the last Process, and where the ray met a canvas then (for drawing the laser).
  const PointerEventData& pointerData() const { return data_; }
  std::optional<Vector3> hitPoint() const { return hitPoint_; }
  // The ray of the current frame, when there is one.
  std::optional<Ray> PointerRay() const;

  void Fields(FieldVisitor& v) override;

 private:
  PointerEventData data_;
  std::optional<Vector3> hitPoint_;
  bool wasPressed_ = false;
  bool positionSeen_ = false;
};

}  // namespace engine
