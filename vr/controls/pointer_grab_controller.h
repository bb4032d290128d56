// Grabbing what the camera looks at, held at a distance the scroll wheel changes.
#pragma once

#include "engine/world/line_renderer.h"
#include "vr/controls/grab_controller.h"

namespace KestrionCommons::Vr::Controls {

// Detaches itself from its rig at creation and keeps to the camera's pitch and the rig's yaw.
class PointerGrabController : public GrabController {
 public:
  float snapDistance = 1;
  float minGrabDistance = 1;
  float zoomStep = 0.8f;
  engine::Ref<engine::LineRenderer> _lineRenderer;

  void OnZoomInGrabbed();
  void OnZoomOutGrabbed();
  // At or past a limit the distance becomes the limit.
  void SetZoomDistanceLimits();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void AttemptToGrab(float range) override;
  virtual void UpdateRotation();
  virtual void SetLine(bool state);
  virtual void RenderLine() {}
};

}  // namespace KestrionCommons::Vr::Controls
