/*
 * Keeps the control at the camera and turns the select button and driver calls into grabs and
 * releases. Subclasses supply the grab itself and set grabbing; letting go takes two calls of
 * Release, with the arming delay between them.
 */
#include "vr/controls/grab_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace KestrionCommons::Vr::Controls {

void GrabController::Fields(engine::FieldVisitor& v) {
  BaseController::Fields(v);
  v.Field("speed", speed);
  v.Field("maxGrabDistance", maxGrabDistance);
  v.Field("layer", layer);
  v.Field("select", select);
}

void GrabController::Awake() {
  _camera = engine::Camera::main();
  engine::Transform* parent = transform().parent();
  _parent = parent ? &parent->sceneObject() : nullptr;
  engine::Transform* hand = transform().Find("Hand");
  _hand = hand ? &hand->sceneObject() : nullptr;
}

engine::Camera* GrabController::ViewCamera() {
  if (!_camera) _camera = engine::Camera::main();
  return _camera.Get();
}

void GrabController::Update() {
  if (engine::Camera* camera = ViewCamera()) transform().SetPosition(camera->transform().position());
  timer += engine::Time::deltaTime();
  // The timer restarts only when an action runs, so after a pause the first press acts at once and
  // holding the button repeats at the interval.
  if (timer >= kActionInterval && select && select->Pressed) {
    if (grabbing) Release();
    else AttemptToGrab(1);
    timer = 0;
  }
}

void GrabController::OnTriggerPressed(float range) {
  if (!grabbing) AttemptToGrab(range);
}

void GrabController::OnReleasePerformed() {
  if (grabbing) Release();
}

void GrabController::Release() {
  // The first call finds drop false and only starts the delay; a call after it has run out lets
  // go. Clearing drop here makes the next grab need arming again.
  if (drop) {
    engine::Log::Info("released " + name());
    if (Interactables::Grabbable* held = _grabbable.Get()) held->Release();
    _grabbable.Reset();
    grabbing = false;
    drop = false;
    return;
  }
  if (grabbing) StartRoutine(ArmRelease());
}

engine::Routine GrabController::ArmRelease() {
  co_await engine::Seconds(kArmDelay);
  drop = true;
}

}  // namespace KestrionCommons::Vr::Controls
