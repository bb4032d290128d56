// Rigid bodies: objects that the fixed steps move by their velocity and gravity.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {

class PhysicsWorld;

// On every fixed step a body that is not kinematic gains gravity (when it uses it), then moves by its
// velocity and turns by its angular velocity. Nothing collides: bodies pass through colliders. A
// kinematic body moves only when told (MovePosition, or its transform set directly).
class Rigidbody : public Component {
 public:
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  Vector3 velocity;         // world units per second
  Vector3 angularVelocity;  // radians per second about a world axis (its direction)

  // The body is at `position` after the next fixed step, and goes on from there.
  void MovePosition(Vector3 position);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;

  void Step(float seconds, const Vector3& gravity);

  int worldSlot_ = -1;
  bool moveRequested_ = false;
  Vector3 moveTarget_;
};

}  // namespace engine
