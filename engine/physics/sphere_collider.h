// A sphere collider: a ball around a centre in the object's own space.
#pragma once

#include <cstdint>

#include "engine/physics/collider.h"
#include "engine/physics/intersect.h"

namespace engine {

// The ball stays round under any scale: its radius grows with the largest axis of the scale.
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  Bounds bounds() const override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                    Vector3& normal) const override;
  bool SweepSphere(const Vector3& sphereCenter, float sphereRadius, const Vector3& direction, float maxDistance,
                   float& distance, Vector3& normal) const override;

 private:
  // The world ball, kept until the pose, the centre or the radius changes.
  const intersect::Sphere& WorldSphere() const;
  struct Cache {
    bool known = false;
    std::uint32_t poseVersion = 0;
    Vector3 center;
    float radius = 0;
    intersect::Sphere world;
  };
  mutable Cache cache_;
};

}  // namespace engine
