/*
 * Grabs the object the camera looks at and holds it in front of the view. The base class decides
 * when to grab or release; this class casts the ray, turns the control with the view and moves the
 * hand each frame. The wheel and the two zoom handlers share grabDistance, which passes through
 * the same limits after each change.
 */
#include "vr/controls/pointer_grab_controller.h"

#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"

namespace KestrionCommons::Vr::Controls {

void PointerGrabController::Fields(engine::FieldVisitor& v) {
  GrabController::Fields(v);
  v.Field("snapDistance", snapDistance);
  v.Field("minGrabDistance", minGrabDistance);
  v.Field("zoomStep", zoomStep);
}

void PointerGrabController::Awake() {
  // The base must run first: it records the parent as the rig, and detaching before that would
  // leave no rig to take the yaw from.
  GrabController::Awake();
  transform().SetParent(nullptr);
  _lineRenderer = GetComponent<engine::LineRenderer>();
  grabDistance = minGrabDistance;
}

void PointerGrabController::Update() {
  GrabController::Update();
  UpdateRotation();
  // The wheel's axis: below 0 nearer, above 0 farther.
  const float scroll = engine::Input::mouseScrollDelta().y;
  if (scroll < 0) grabDistance -= zoomStep;
  else if (scroll > 0) grabDistance += zoomStep;
  // The limits are applied before the hand is placed, so it never stands at a distance outside
  // them.
  SetZoomDistanceLimits();
  engine::Camera* camera = ViewCamera();
  if (grabbing && _hand && camera) {
    const engine::Transform& view = camera->transform();
    // The hand is placed straight from the camera, not from this object's rotation, which lags
    // behind because it is smoothed.
    _hand->transform().SetPosition(view.position() + view.forward().normalized() * grabDistance);
  }
}

void PointerGrabController::UpdateRotation() {
  engine::Camera* camera = ViewCamera();
  if (camera == nullptr) return;
  const float yaw = _parent ? _parent->transform().localEulerAngles().y : 0;
  // Pitch comes from the camera and yaw from the rig, or 0 without a rig; roll stays 0.
  const engine::Quaternion target = engine::Quaternion::Euler(camera->transform().localEulerAngles().x, yaw, 0);
  // Covers a part of the remaining turn each frame: at speed 10 and a frame of 0.02 s, a fifth of
  // it.
  transform().SetLocalRotation(
      engine::Quaternion::Slerp(transform().localRotation(), target, engine::Time::deltaTime() * speed));
}

void PointerGrabController::OnZoomInGrabbed() {
  grabDistance -= zoomStep;
  SetZoomDistanceLimits();
}

void PointerGrabController::OnZoomOutGrabbed() {
  grabDistance += zoomStep;
  SetZoomDistanceLimits();
}

// With the default limits 1 and 4 and a step of 0.8, zooming out from 3.4 gives 4.2, which becomes
// 4.
void PointerGrabController::SetZoomDistanceLimits() {
  if (grabDistance >= maxGrabDistance) grabDistance = maxGrabDistance;
  if (grabDistance <= minGrabDistance) grabDistance = minGrabDistance;
}

// The range argument is not used; maxGrabDistance sets the reach. Grabbing is set only when the
// ray met a Grabbable and there is a hand to hold it, so a miss leaves the control free to try
// again.
void PointerGrabController::AttemptToGrab(float) {
  engine::Camera* camera = ViewCamera();
  if (camera == nullptr) return;
  const engine::Transform& view = camera->transform();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(view.position(), view.forward(), hit, maxGrabDistance,
                                engine::LayerMask{static_cast<std::uint32_t>(layer)})) {
    return;
  }
  Interactables::Grabbable* grabbable = hit.collider ? hit.collider->GetComponent<Interactables::Grabbable>() : nullptr;
  _grabbable = grabbable;
  if (grabbable == nullptr || !_hand) return;
  grabbable->Grab(*_hand, speed, snapDistance);
  grabbing = true;
}

void PointerGrabController::SetLine(bool state) {
  if (_lineRenderer) _lineRenderer->SetEnabled(state);
}

}  // namespace KestrionCommons::Vr::Controls
