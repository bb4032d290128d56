/*
 * Answers rays, sphere sweeps and bounds for a plane lying in the object's local x-z plane. The
 * two queries take the world pose, give up on a flat one, and pass half sizes on to the shared
 * intersect and sweep functions.
 */
#include "engine/physics/plane_collider.h"

#include <cmath>
#include <limits>

#include "engine/data/fields.h"
#include "engine/physics/intersect.h"
#include "engine/physics/sweep.h"

namespace engine {

void PlaneCollider::Fields(FieldVisitor& visitor) {
  visitor.Field("infinite", infinite);
  visitor.Field("size", size);
}

bool PlaneCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                                 Vector3& normal) const {
  const WorldPose& pose = Pose();
  if (pose.flat) return false;
  // size holds full lengths and the shape takes halves: the default 10 x 10 reaches 5 each way
  // from the centre.
  return intersect::RayPlane(origin, direction, pose.worldToLocal, {size * 0.5f, infinite}, maxDistance, distance,
                             normal);
}

bool PlaneCollider::SweepSphere(const Vector3& sphereCenter, float radius, const Vector3& direction, float maxDistance,
                                float& distance, Vector3& normal) const {
  const WorldPose& pose = Pose();
  if (pose.flat) return false;
  // The sweep measures height along the world normal from the object's position, and uses
  // worldToLocal only for the edges of a bounded plane.
  return sweep::Plane(sphereCenter, radius, direction, pose.worldToLocal, {size * 0.5f, infinite},
                      pose.localToWorld->GetPosition(), intersect::NormalOut(pose.worldToLocal, Vector3::up()),
                      maxDistance, distance, normal);
}

Bounds PlaneCollider::bounds() const {
  const Matrix4x4& world = *Pose().localToWorld;
  Bounds result;
  result.center = world.GetPosition();
  const float halfX = infinite ? std::numeric_limits<float>::infinity() : size.x * 0.5f;
  const float halfZ = infinite ? std::numeric_limits<float>::infinity() : size.y * 0.5f;
  for (int row = 0; row < 3; ++row) {
    // An axis the plane does not reach along stays flat, also for an infinite plane.
    const float x = world(row, 0) == 0 ? 0 : std::fabs(world(row, 0)) * halfX;
    // The zero test must come before the product, since 0 times infinity is NaN.
    const float z = world(row, 2) == 0 ? 0 : std::fabs(world(row, 2)) * halfZ;
    result.extents[row] = x + z;
  }
  return result;
}

}  // namespace engine
