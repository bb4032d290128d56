// Axis-aligned boxes in world space: a centre and half sizes.
#pragma once

#include <cmath>

#include "engine/math/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  // Points on the faces count as inside.
  bool Contains(const Vector3& point) const {
    return std::fabs(point.x - center.x) <= extents.x && std::fabs(point.y - center.y) <= extents.y &&
           std::fabs(point.z - center.z) <= extents.z;
  }
};

}  // namespace engine
