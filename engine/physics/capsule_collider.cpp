/*
 * Turns a capsule's fields and its object's pose into a world-space capsule, which rays, sphere
 * sweeps and bounds then share. WorldCapsule builds that shape on demand and keeps it in a mutable
 * cache, so the const queries can refresh it.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/physics/sweep.h"

namespace engine {

// Takes the round ends off the height: height 2 and radius 0.5 put the end points 0.5 either side
// of the centre. With height 0.6 the half length would be negative, so it stops at 0 and both
// points meet in a ball.
intersect::Capsule UprightCapsule(const Vector3& center, const Vector3& axis, float height, float radius) {
  const float half = std::max(0.0f, height * 0.5f - radius);
  return {center - axis * half, center + axis * half, radius};
}

void CapsuleCollider::Fields(FieldVisitor& visitor) {
  visitor.Field("center", center);
  visitor.Field("radius", radius);
  visitor.Field("height", height);
  visitor.Field("direction", direction);
}

const intersect::Capsule& CapsuleCollider::WorldCapsule() const {
  const WorldPose& pose = Pose();
  // The fields are public and can change without notice, so each is compared by value. The
  // returned reference points into the cache, and a later rebuild overwrites what it shows.
  if (cache_.known && cache_.poseVersion == poseVersion() && cache_.radius == radius && cache_.height == height &&
      cache_.direction == direction && cache_.center.x == center.x && cache_.center.y == center.y &&
      cache_.center.z == center.z) {
    return cache_.world;
  }
  // An axis number out of range is brought to the nearest valid one; the cache still stores the
  // raw value, since that is what gets compared.
  const int axis = std::clamp(direction, 0, 2);
  const int side1 = (axis + 1) % 3, side2 = (axis + 2) % 3;
  const Matrix4x4& world = *pose.localToWorld;
  const float length = pose.axisScale[axis];
  // With a zero scale there is no direction to normalize. Up stands in harmlessly, because the
  // height is then zero too and the capsule becomes a ball.
  const Vector3 along = length > 0 ? Vector3{world.m[axis * 4], world.m[axis * 4 + 1], world.m[axis * 4 + 2]} / length
                                   : Vector3::up();
  // With scales 2, 3, 1 and the y axis, radius 0.5 becomes 0.5 * 2 = 1 and height 2 becomes 2 * 3
  // = 6.
  const float worldRadius = std::fabs(radius) * std::max(pose.axisScale[side1], pose.axisScale[side2]);
  cache_ = {true, poseVersion(), center, radius, height, direction,
            UprightCapsule(world.MultiplyPoint3x4(center), along, std::fabs(height) * length, worldRadius)};
  return cache_.world;
}

bool CapsuleCollider::IntersectRay(const Vector3& origin, const Vector3& rayDirection, float maxDistance,
                                   float& distance, Vector3& normal) const {
  return intersect::RayCapsule(origin, rayDirection, WorldCapsule(), maxDistance, distance, normal);
}

bool CapsuleCollider::SweepSphere(const Vector3& sphereCenter, float sphereRadius, const Vector3& sweepDirection,
                                  float maxDistance, float& distance, Vector3& normal) const {
  return sweep::Capsule(sphereCenter, sphereRadius, sweepDirection, WorldCapsule(), maxDistance, distance, normal);
}

Bounds CapsuleCollider::bounds() const {
  const intersect::Capsule& capsule = WorldCapsule();
  const Vector3 r = Vector3::one() * capsule.radius;
  const Vector3 lo{std::min(capsule.a.x, capsule.b.x), std::min(capsule.a.y, capsule.b.y),
                   std::min(capsule.a.z, capsule.b.z)};
  const Vector3 hi{std::max(capsule.a.x, capsule.b.x), std::max(capsule.a.y, capsule.b.y),
                   std::max(capsule.a.z, capsule.b.z)};
  // The end points' span grows by the radius on both sides, as Bounds takes the full size.
  return Bounds((lo + hi) * 0.5f, hi - lo + r * 2);
}

}  // namespace engine
