// A box collider: a box around a centre in the object's own space; a side may have no depth.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();  // before the transform's scale; zero on an axis makes a flat box

  Bounds bounds() const override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                    Vector3& normal) const override;
  bool SweepSphere(const Vector3& sphereCenter, float radius, const Vector3& direction, float maxDistance,
                   float& distance, Vector3& normal) const override;
};

}  // namespace engine
