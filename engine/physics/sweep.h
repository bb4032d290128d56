// Sweeps of a sphere along a direction against world shapes: how the character collider finds what
// stands in its way.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/physics/intersect.h"

namespace engine::sweep {

// Every sweep moves a sphere (centre, radius) along a unit direction and answers the distance at which
// it first touches the shape, in [0, maxDistance], with the shape's outward normal at the touch. A sphere
// that already overlaps the shape is not held back by it, so a character put inside a wall can leave.

// A box with unit axes and half sizes in world units (no skew).
struct OrientedBox {
  Vector3 center;
  Vector3 axes[3];
  Vector3 extents;
};

inline bool Sphere(const Vector3& center, float radius, const Vector3& direction, const intersect::Sphere& shape,
                   float maxDistance, float& distance, Vector3& normal) {
  return intersect::RaySphere(center, direction, {shape.center, shape.radius + radius}, maxDistance, distance, normal);
}

inline bool Capsule(const Vector3& center, float radius, const Vector3& direction, const intersect::Capsule& shape,
                    float maxDistance, float& distance, Vector3& normal) {
  return intersect::RayCapsule(center, direction, {shape.a, shape.b, shape.radius + radius}, maxDistance, distance,
                               normal);
}

// The plane through `point` facing `planeNormal`, one-sided and bounded as `shape` says.
inline bool Plane(const Vector3& center, float radius, const Vector3& direction, const Matrix4x4& worldToLocal,
                  const intersect::Plane& shape, const Vector3& point, const Vector3& planeNormal, float maxDistance,
                  float& distance, Vector3& normal) {
  const float height = Vector3::Dot(center - point, planeNormal);
  const float approach = -Vector3::Dot(direction, planeNormal);
  if (height < radius || approach <= 0) return false;
  const float t = (height - radius) / approach;
  if (t > maxDistance) return false;
  if (!shape.infinite) {
    const Vector3 touch = worldToLocal.MultiplyPoint3x4(center + direction * t - planeNormal * radius);
    if (std::fabs(touch.x) > shape.halfSize.x || std::fabs(touch.z) > shape.halfSize.y) return false;
  }
  distance = t;
  normal = planeNormal;
  return true;
}

// A box swept by a sphere is a box with rounded edges: its faces pushed out by the radius, its edges
// capsules and its corners spheres.
inline bool Box(const Vector3& center, float radius, const Vector3& direction, const OrientedBox& box,
                float maxDistance, float& distance, Vector3& normal) {
  Vector3 p, d;
  const Vector3 offset = center - box.center;
  for (int axis = 0; axis < 3; ++axis) {
    p[axis] = Vector3::Dot(offset, box.axes[axis]);
    d[axis] = Vector3::Dot(direction, box.axes[axis]);
  }
  const Vector3& e = box.extents;
  auto nearestOnBox = [&](const Vector3& q) {
    return Vector3{std::clamp(q.x, -e.x, e.x), std::clamp(q.y, -e.y, e.y), std::clamp(q.z, -e.z, e.z)};
  };
  if ((p - nearestOnBox(p)).sqrMagnitude() < radius * radius) return false;  // already overlapping

  float enter = 0, exit = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = -e[axis] - radius, hi = e[axis] + radius;
    if (std::fabs(d[axis]) < 1e-12f) {
      if (p[axis] < lo || p[axis] > hi) return false;
      continue;
    }
    float near = (lo - p[axis]) / d[axis], far = (hi - p[axis]) / d[axis];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    exit = std::min(exit, far);
    if (enter > exit) return false;
  }
  // Where the sweep meets the pushed-out box tells which part of the rounded box it may touch.
  const Vector3 q = p + d * enter;
  int outside = 0;
  Vector3 corner;
  for (int axis = 0; axis < 3; ++axis) {
    if (q[axis] < -e[axis]) outside |= 1 << axis, corner[axis] = -e[axis];
    if (q[axis] > e[axis]) outside |= 1 << axis, corner[axis] = e[axis];
  }
  float t = enter;
  const int count = (outside & 1) + (outside >> 1 & 1) + (outside >> 2 & 1);
  if (count >= 2) {
    // Near an edge or a corner: the capsules of the edges that meet there.
    bool hit = false;
    float best = maxDistance;
    for (int free = 0; free < 3; ++free) {
      if (count == 2 && (outside >> free & 1)) continue;
      Vector3 a = corner, b = corner;
      a[free] = -e[free];
      b[free] = e[free];
      float edgeT;
      Vector3 unused;
      if (intersect::RayCapsule(p, d, {a, b, radius}, best, edgeT, unused)) best = edgeT, hit = true;
    }
    if (!hit) return false;
    t = best;
  }
  distance = t;
  const Vector3 touchCenter = p + d * t;
  const Vector3 local = (touchCenter - nearestOnBox(touchCenter)).normalized();
  normal = (box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z).normalized();
  return true;
}

}  // namespace engine::sweep
