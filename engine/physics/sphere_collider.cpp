/*
 * Answers rays, sphere sweeps and bounds from one world-space ball, which is worked out on demand
 * and cached.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/physics/sweep.h"

namespace engine {

void SphereCollider::Fields(FieldVisitor& visitor) {
  visitor.Field("center", center);
  visitor.Field("radius", radius);
}

const intersect::Sphere& SphereCollider::WorldSphere() const {
  const WorldPose& pose = Pose();
  // Centre and radius are public and can change without notice, so their values are compared along
  // with the pose version. A new field that shapes the ball must be added to this test and to the
  // cache.
  if (cache_.known && cache_.poseVersion == poseVersion() && cache_.radius == radius && cache_.center.x == center.x &&
      cache_.center.y == center.y && cache_.center.z == center.z) {
    return cache_.world;
  }
  const float scale = std::max({pose.axisScale.x, pose.axisScale.y, pose.axisScale.z});
  // A negative radius counts by its size: -1 under scale (2, 1, 1) gives a ball of radius 2.
  cache_ = {true, poseVersion(), center, radius, {pose.localToWorld->MultiplyPoint3x4(center), std::fabs(radius) * scale}};
  return cache_.world;
}

bool SphereCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  float& distance, Vector3& normal) const {
  return intersect::RaySphere(origin, direction, WorldSphere(), maxDistance, distance, normal);
}

bool SphereCollider::SweepSphere(const Vector3& sphereCenter, float sphereRadius, const Vector3& direction,
                                 float maxDistance, float& distance, Vector3& normal) const {
  return sweep::Sphere(sphereCenter, sphereRadius, direction, WorldSphere(), maxDistance, distance, normal);
}

Bounds SphereCollider::bounds() const {
  const intersect::Sphere sphere = WorldSphere();
  // Bounds takes full sizes, hence the diameter.
  return Bounds(sphere.center, Vector3::one() * (2 * sphere.radius));
}

}  // namespace engine
