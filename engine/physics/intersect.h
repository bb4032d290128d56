// Ray tests against plain world shapes: what a collider's ray cast does once its world shape is known.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::intersect {

// Every test takes a ray with a unit direction and answers the distance at which the ray enters the
// shape, in [0, maxDistance], with the outward surface normal there. A ray that starts inside a solid
// shape does not hit it.

struct Sphere {
  Vector3 center;
  float radius = 0;
};

// The points within `radius` of the segment a-b.
struct Capsule {
  Vector3 a, b;
  float radius = 0;
};

// The box [min, max] in the space that `worldToLocal` maps the world into (any rotation and scale).
struct Box {
  Vector3 min, max;
};

// The plane y = 0 of the space that `worldToLocal` maps the world into, seen from its +y side only;
// bounded to |x| <= halfSize.x, |z| <= halfSize.y unless infinite.
struct Plane {
  Vector2 halfSize;
  bool infinite = true;
};

inline bool RaySphere(const Vector3& origin, const Vector3& direction, const Sphere& sphere, float maxDistance,
                      float& distance, Vector3& normal) {
  const Vector3 offset = origin - sphere.center;
  const float c = Vector3::Dot(offset, offset) - sphere.radius * sphere.radius;
  if (c < 0) return false;  // starts inside
  const float b = Vector3::Dot(offset, direction);
  if (b > 0) return false;  // heads away
  const float discriminant = b * b - c;
  if (discriminant < 0) return false;
  const float t = -b - std::sqrt(discriminant);
  if (t > maxDistance) return false;
  distance = std::max(t, 0.0f);
  normal = sphere.radius > 0 ? (origin + direction * distance - sphere.center) / sphere.radius : -direction;
  return true;
}

// The point of segment a-b nearest to p.
inline Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  const Vector3 ab = b - a;
  const float length2 = Vector3::Dot(ab, ab);
  if (length2 < 1e-12f) return a;
  const float t = std::clamp(Vector3::Dot(p - a, ab) / length2, 0.0f, 1.0f);
  return a + ab * t;
}

inline bool RayCapsule(const Vector3& origin, const Vector3& direction, const Capsule& capsule, float maxDistance,
                       float& distance, Vector3& normal) {
  const float r2 = capsule.radius * capsule.radius;
  if ((origin - ClosestOnSegment(capsule.a, capsule.b, origin)).sqrMagnitude() < r2) return false;
  // Outside the whole capsule, its first entry is the first entry into any of its parts: the two end
  // spheres and the side of the cylinder between them.
  float best = maxDistance;
  bool hit = false;
  float t;
  Vector3 unused;
  if (RaySphere(origin, direction, {capsule.a, capsule.radius}, best, t, unused)) best = t, hit = true;
  if (RaySphere(origin, direction, {capsule.b, capsule.radius}, best, t, unused)) best = t, hit = true;
  const Vector3 axis = capsule.b - capsule.a;
  const float axisLength2 = Vector3::Dot(axis, axis);
  if (axisLength2 > 1e-12f) {
    const Vector3 fromA = origin - capsule.a;
    const float axisDir = Vector3::Dot(axis, direction);
    const float axisFrom = Vector3::Dot(axis, fromA);
    const float qa = axisLength2 - axisDir * axisDir;
    const float qb = axisLength2 * Vector3::Dot(fromA, direction) - axisFrom * axisDir;
    const float qc = axisLength2 * Vector3::Dot(fromA, fromA) - axisFrom * axisFrom - r2 * axisLength2;
    const float discriminant = qb * qb - qa * qc;
    if (qa > 1e-12f && discriminant >= 0) {
      t = (-qb - std::sqrt(discriminant)) / qa;
      const float along = axisFrom + t * axisDir;
      if (t >= 0 && t <= best && along > 0 && along < axisLength2) best = t, hit = true;
    }
  }
  if (!hit) return false;
  distance = best;
  const Vector3 point = origin + direction * best;
  normal = (point - ClosestOnSegment(capsule.a, capsule.b, point)).normalized();
  return true;
}

// The world normal of a local-space normal under `worldToLocal` (its transpose carries normals out).
inline Vector3 NormalOut(const Matrix4x4& worldToLocal, const Vector3& localNormal) {
  const float* m = worldToLocal.m;
  return Vector3{m[0] * localNormal.x + m[1] * localNormal.y + m[2] * localNormal.z,
                 m[4] * localNormal.x + m[5] * localNormal.y + m[6] * localNormal.z,
                 m[8] * localNormal.x + m[9] * localNormal.y + m[10] * localNormal.z}
      .normalized();
}

inline bool RayBox(const Vector3& origin, const Vector3& direction, const Matrix4x4& worldToLocal, const Box& box,
                   float maxDistance, float& distance, Vector3& normal) {
  // In the box's space the ray keeps its parameter: a local point at t is the world point at t.
  const Vector3 o = worldToLocal.MultiplyPoint3x4(origin);
  const Vector3 d = worldToLocal.MultiplyVector(direction);
  float enter = -INFINITY, exit = INFINITY;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = box.min[axis], hi = box.max[axis], from = o[axis], step = d[axis];
    if (std::fabs(step) < 1e-12f) {
      if (from < lo || from > hi) return false;
      continue;
    }
    // A ray going up an axis enters through the low face, one going down through the high face (also
    // when the two faces are one, for a box without depth).
    const float near = ((step > 0 ? lo : hi) - from) / step;
    const float far = ((step > 0 ? hi : lo) - from) / step;
    if (near > enter) enter = near, enterAxis = axis;
    exit = std::min(exit, far);
    if (enter > exit) return false;
  }
  if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
  distance = enter;
  Vector3 local;
  local[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
  normal = NormalOut(worldToLocal, local);
  return true;
}

inline bool RayPlane(const Vector3& origin, const Vector3& direction, const Matrix4x4& worldToLocal,
                     const Plane& plane, float maxDistance, float& distance, Vector3& normal) {
  const Vector3 o = worldToLocal.MultiplyPoint3x4(origin);
  const Vector3 d = worldToLocal.MultiplyVector(direction);
  if (o.y < 0 || d.y >= 0) return false;  // behind the plane, or not heading towards it
  const float t = -o.y / d.y;
  if (t > maxDistance) return false;
  if (!plane.infinite) {
    const float x = o.x + d.x * t, z = o.z + d.z * t;
    if (std::fabs(x) > plane.halfSize.x || std::fabs(z) > plane.halfSize.y) return false;
  }
  distance = t;
  normal = NormalOut(worldToLocal, Vector3::up());
  return true;
}

}  // namespace engine::intersect
