// What a ray cast found: where, which way the surface faces, how far, and which collider.
#pragma once

#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // unit, pointing out of the surface towards the ray's side
  float distance = 0;
  Ref<Collider> collider;

  // The transform of the rigid body the collider belongs to, else the collider's own; null when the
  // collider is gone.
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
