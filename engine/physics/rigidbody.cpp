/*
 * Moves one body per fixed step. Enabling and disabling add it to and remove it from the current
 * physics world; MovePosition only records a target, which the next Step applies before any
 * velocity.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Rigidbody::Fields(FieldVisitor& visitor) {
  visitor.Field("mass", mass);
  visitor.Field("isKinematic", isKinematic);
  visitor.Field("useGravity", useGravity);
  visitor.Field("velocity", velocity);
  visitor.Field("angularVelocity", angularVelocity);
}

void Rigidbody::MovePosition(Vector3 position) {
  moveRequested_ = true;
  moveTarget_ = position;
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Rigidbody::OnDisable() {
  // A pending move is dropped, so a body enabled again does not jump to an old target.
  moveRequested_ = false;
  PhysicsWorld::Current().Remove(*this);
}

void Rigidbody::Step(float seconds, const Vector3& gravity) {
  Transform& t = transform();
  if (moveRequested_) {
    moveRequested_ = false;
    t.SetPosition(moveTarget_);
  }
  // Requested moves come before this return, so they reach kinematic bodies too.
  if (isKinematic) return;
  if (useGravity) velocity += gravity * seconds;
  if (velocity.sqrMagnitude() > 0) t.SetPosition(t.position() + velocity * seconds);
  const float turn = angularVelocity.magnitude();
  if (turn > 0) {
    // Multiplying from the left turns about a world axis.
    t.SetRotation(Quaternion::AngleAxis(turn * seconds * Mathf::Rad2Deg, angularVelocity / turn) * t.rotation());
  }
}

}  // namespace engine
