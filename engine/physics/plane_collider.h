// A plane collider: the object's own x-z plane, solid from the side its up axis faces.
#pragma once

#include "engine/math/vector2.h"
#include "engine/physics/collider.h"

namespace engine {

// A floor-like surface through the object's position. Rays and the character collider meet it from
// the side its up axis faces and pass through from behind. Bounded, it spans size.x along the local x
// axis and size.y along the local z axis, centred on the object.
class PlaneCollider : public Collider {
 public:
  bool infinite = true;
  Vector2 size{10, 10};

  Bounds bounds() const override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                    Vector3& normal) const override;
  bool SweepSphere(const Vector3& sphereCenter, float radius, const Vector3& direction, float maxDistance,
                   float& distance, Vector3& normal) const override;
};

}  // namespace engine
