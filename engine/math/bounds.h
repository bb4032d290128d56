// Axis-aligned boxes.
#pragma once

#include <algorithm>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

// An axis-aligned box by its centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // From the centre and the full size, as scene values give it.
  constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  // Grows the box to hold the point.
  void Encapsulate(Vector3 point) {
    Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
              {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
  }
  // Points on the faces count as inside.
  constexpr bool Contains(Vector3 point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z && point.z <= hi.z;
  }
  // The box around this box once moved by an affine matrix.
  Bounds Transformed(const Matrix4x4& matrix) const {
    Vector3 c = matrix.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
      e[row] = std::abs(matrix(row, 0)) * extents.x + std::abs(matrix(row, 1)) * extents.y + std::abs(matrix(row, 2)) * extents.z;
    }
    Bounds moved;
    moved.center = c;
    moved.extents = e;
    return moved;
  }
};

}  // namespace engine
