/*
 * Listens to the shared teleport and walk events and answers by setting the rig's position
 * directly. A teleport replaces the position, while the four step handlers add a distance along a
 * direction worked out from where the player looks at that moment.
 */
#include "vr/drivers/rig_mover.h"

#include "engine/world/camera.h"
#include "vr/controls/teleport_controller.h"
#include "vr/controls/walk_controller.h"

namespace KestrionCommons::Vr::Controls {

using engine::Vector3;

void RigMover::Fields(engine::FieldVisitor& v) {
  v.Field("rig", rig);
  v.Field("head", head);
}

void RigMover::Start() {
  TeleportController::OnTeleport.AddListener(this, &RigMover::OnTeleport);
  WalkController::WalkForward.AddListener(this, &RigMover::OnWalkForward);
  WalkController::WalkBackwards.AddListener(this, &RigMover::OnWalkBackwards);
  WalkController::StrafeLeft.AddListener(this, &RigMover::OnStrafeLeft);
  WalkController::StrafeRight.AddListener(this, &RigMover::OnStrafeRight);
}

engine::Transform& RigMover::Rig() { return rig ? rig->transform() : transform(); }

Vector3 RigMover::Heading() const {
  const engine::SceneObject* view = head.Get();
  if (view == nullptr) {
    if (engine::Camera* camera = engine::Camera::main()) view = &camera->sceneObject();
  }
  const Vector3 forward = view ? view->transform().forward() : Vector3::forward();
  // Dropping y and normalizing keeps steps level and full length when the player looks up or down.
  // Looking straight down leaves a zero vector, so the world's forward stands in.
  const Vector3 flat = Vector3{forward.x, 0, forward.z}.normalized();
  return flat == Vector3::zero() ? Vector3::forward() : flat;
}

void RigMover::OnTeleport(Vector3 point) { Rig().SetPosition(point); }

void RigMover::Step(Vector3 direction, float distance) { Rig().SetPosition(Rig().position() + direction * distance); }

void RigMover::OnWalkForward(float distance) { Step(Heading(), distance); }

void RigMover::OnWalkBackwards(float distance) { Step(-Heading(), distance); }

// Up cross heading points right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0), so left is its negative.
void RigMover::OnStrafeLeft(float distance) { Step(-Vector3::Cross(Vector3::up(), Heading()), distance); }

void RigMover::OnStrafeRight(float distance) { Step(Vector3::Cross(Vector3::up(), Heading()), distance); }

}  // namespace KestrionCommons::Vr::Controls
