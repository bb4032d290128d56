// Three-component vectors in the world's convention: left-handed, Y up, +Z forward, +X right.
#pragma once

#include <cmath>

#include "engine/math/vector2.h"

namespace engine {

// A plain value type with tolerant equality. Operations that divide by a length treat tiny vectors
// specially, returning a defined value instead of NaN.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  // Squared distance under which two vectors count as equal (as the world's comparisons need it).
  static constexpr float kEqualitySqr = 1e-10f;

  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
  // Explicit, as is the conversion back to Vector2, so a z is never added or dropped silently.
  constexpr explicit Vector3(Vector2 v, float zValue = 0) : x(v.x), y(v.y), z(zValue) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  // Needs no square root, so it suits length comparisons; compare it with the squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // The unit vector of the same direction; zero for a (nearly) zero vector.
  Vector3 normalized() const {
    float m = magnitude();
    // The limit is on length, not squared length. Callers can test the result for zero to detect a
    // missing direction, as Quaternion::LookRotation does.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
  }
  constexpr explicit operator Vector2() const { return {x, y}; }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // With left-handed axes, Cross(right, up) is forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // Perpendicular to both inputs, with length |a| * |b| * sin(angle), so it is zero for parallel
    // vectors. Swapping the arguments flips the sign.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Interpolation with t clamped to [0, 1].
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return LerpUnclamped(a, b, t);
  }
  // t outside 0 to 1 extrapolates: from 0 to 10 on one axis, t = 2 gives 20.
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxDelta) {
    Vector3 d = to - from;
    float m = d.magnitude();
    // A target within reach is returned exactly, so steps do not overshoot: from 0 towards 10 on X
    // with maxDelta 3 gives 3. The m == 0 test still matters for a negative maxDelta, where the
    // first test fails and d / m would divide by zero.
    return m <= maxDelta || m == 0 ? to : from + d / m * maxDelta;
  }
  // The angle between two directions in degrees, 0 to 180.
  static float Angle(const Vector3& a, const Vector3& b) {
    float denominator = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A zero vector has no direction, so the angle is defined as 0.
    if (denominator < 1e-15f) return 0;
    float c = Dot(a, b) / denominator;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    // The factor is 180 / pi, turning radians into degrees.
    return std::acos(c) * 57.29577951308232f;
  }
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
  // 0) is 6 / 4 times (2, 0, 0), or (3, 0, 0).
  static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float n = Dot(onNormal, onNormal);
    return n < 1e-15f ? zero() : onNormal * (Dot(v, onNormal) / n);
  }
  // Removes the part along the normal. With a near-zero normal, Project gives zero and v comes
  // back unchanged.
  static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
  }

  // 0 is x, 1 is y and any other index is z.
  constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
  constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }

  friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(const Vector3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend constexpr Vector3 operator*(float k, const Vector3& a) { return {a.x * k, a.y * k, a.z * k}; }
  friend constexpr Vector3 operator/(const Vector3& a, float k) { return {a.x / k, a.y / k, a.z / k}; }
  constexpr Vector3& operator+=(const Vector3& b) { x += b.x; y += b.y; z += b.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
  constexpr Vector3& operator*=(float k) { x *= k; y *= k; z *= k; return *this; }
  // Approximate: as the world compares positions and directions ("the normal equals straight up").
  friend constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < kEqualitySqr; }
};

}  // namespace engine
