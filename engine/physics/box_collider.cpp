/*
 * Answers rays, sphere sweeps and bounds for a box under its object's transform. Rays are tested
 * against the box in local space through the inverse matrix, while sweeps get an oriented box in
 * world space. Both report no hit for a flat pose; bounds are still computed for one.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/physics/intersect.h"
#include "engine/physics/sweep.h"

namespace engine {

void BoxCollider::Fields(FieldVisitor& visitor) {
  visitor.Field("center", center);
  visitor.Field("size", size);
}

bool BoxCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                               Vector3& normal) const {
  const WorldPose& pose = Pose();
  if (pose.flat) return false;
  const Vector3 half = size * 0.5f;
  return intersect::RayBox(origin, direction, pose.worldToLocal, {center - half, center + half}, maxDistance, distance,
                           normal);
}

bool BoxCollider::SweepSphere(const Vector3& sphereCenter, float radius, const Vector3& direction, float maxDistance,
                              float& distance, Vector3& normal) const {
  const WorldPose& pose = Pose();
  if (pose.flat) return false;
  const Matrix4x4& world = *pose.localToWorld;
  sweep::OrientedBox box;
  box.center = world.MultiplyPoint3x4(center);
  for (int axis = 0; axis < 3; ++axis) {
    // Each matrix column is one local axis in world space. Dividing by the scale leaves its
    // direction, and the extent takes the scale back: size 4 under scale 3 gives 6.
    box.axes[axis] = Vector3{world.m[axis * 4], world.m[axis * 4 + 1], world.m[axis * 4 + 2]} / pose.axisScale[axis];
    box.extents[axis] = std::fabs(size[axis]) * 0.5f * pose.axisScale[axis];
  }
  return sweep::Box(sphereCenter, radius, direction, box, maxDistance, distance, normal);
}

Bounds BoxCollider::bounds() const {
  const Matrix4x4& world = *Pose().localToWorld;
  Bounds result;
  result.center = world.MultiplyPoint3x4(center);
  for (int row = 0; row < 3; ++row) {
    float extent = 0;
    // Absolute values add up the farthest reach along each world axis. A cube of size 2 turned 45
    // degrees about z reaches 0.707 + 0.707 = 1.414 in x.
    for (int axis = 0; axis < 3; ++axis) extent += std::fabs(world(row, axis) * size[axis] * 0.5f);
    result.extents[row] = extent;
  }
  return result;
}

}  // namespace engine
