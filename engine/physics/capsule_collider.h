// A capsule collider: a cylinder with round ends along one axis of the object's own space.
#pragma once

#include <cstdint>

#include "engine/physics/collider.h"
#include "engine/physics/intersect.h"

namespace engine {

// The height counts the round ends (a height below twice the radius makes a ball). Under scale the
// height follows the scale of its axis and the radius the larger of the other two.
class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2;
  std::int32_t direction = 1;  // the axis: 0 x, 1 y, 2 z

  Bounds bounds() const override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  bool IntersectRay(const Vector3& origin, const Vector3& rayDirection, float maxDistance, float& distance,
                    Vector3& normal) const override;
  bool SweepSphere(const Vector3& sphereCenter, float sphereRadius, const Vector3& sweepDirection, float maxDistance,
                   float& distance, Vector3& normal) const override;

 private:
  // The world capsule, kept until the pose or a field changes.
  const intersect::Capsule& WorldCapsule() const;
  struct Cache {
    bool known = false;
    std::uint32_t poseVersion = 0;
    Vector3 center;
    float radius = 0, height = 0;
    std::int32_t direction = 0;
    intersect::Capsule world;
  };
  mutable Cache cache_;
};

// The capsule of that centre, axis (unit), height and radius.
intersect::Capsule UprightCapsule(const Vector3& center, const Vector3& axis, float height, float radius);

}  // namespace engine
