/*
 * Creates, blends, compares and converts rotations held as unit quaternions. Euler angles are
 * composed from three axis turns, while look directions go through a 3x3 basis and back to a
 * quaternion; reading Euler angles takes the opposite path through the same basis type. Since q
 * and -q are the same rotation, blending flips one input when needed, and comparison ignores the
 * sign of the dot product. Degenerate input such as a zero axis or zero quaternion gives identity
 * rather than a division by zero.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

struct Basis {
  float m[3][3];  // m[row][column]; the columns are the images of +X, +Y and +Z
};

// Holds for unit quaternions only, so eulerAngles normalizes first.
Basis ToBasis(const Quaternion& q) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Expects perpendicular unit columns without mirroring. It solves first for a component of size at
// least one half, so s is about 2 or more and the divisions stay accurate. Half a turn about Y has
// trace -1 and w = 0, where the first branch would divide by zero; the third finds s = 4 and y =
// 1.
Quaternion FromBasis(const Basis& b) {
  const auto& m = b.m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, s / 4};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    float s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
    q = {s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
  } else if (m[1][1] > m[2][2]) {
    float s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
    q = {(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
  } else {
    float s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
    q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4, (m[1][0] - m[0][1]) / s};
  }
  return q.normalized();
}

float WrapDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -30 arrives negative and becomes 330.
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
  return a >= 360.0f ? 0.0f : a;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  // Applying a quaternion uses it twice, so it stores half the angle: 90 degrees about Y gives y =
  // w = 0.7071.
  float half = angle * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The rightmost factor acts first. eulerAngles depends on this exact order.
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(upwards, f).normalized();
  // forward is parallel to upwards, or upwards is zero, so no sideways axis exists; the shortest
  // arc still faces forward, with whatever roll results.
  if (r.sqrMagnitude() == 0) return FromToRotation(Vector3::forward(), f);
  // Recomputed so that it is perpendicular to both others even when upwards was tilted.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis({{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}});
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
  float d = Vector3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // `from` lies along X, so the first cross product vanished.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which normalize to the
  // sine and cosine of half the angle. Forward to right gives (0, 1, 0, 1), a yaw of 90. Near
  // opposite directions both parts vanish, hence the branch above.
  return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion to = b;
  float d = Dot(a, b);
  // A negative dot means the long way round; negating b keeps its rotation but picks the short
  // arc.
  if (d < 0) {
    d = -d;
    to = {-b.x, -b.y, -b.z, -b.w};
  }
  // For rotations less than about 3.6 degrees apart, sin(theta) is too small to divide by well,
  // and a straight blend is nearly identical.
  if (d > 0.9995f) {
    return Quaternion{a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t, a.w + (to.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Follows the same short arc as Slerp with less work, but not at constant turning speed.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  return Quaternion{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                    a.w + (sign * b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero. Angle reports differences below about 0.16 degrees as 0, so those
  // snap to the target.
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos out
  // of its domain.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
  Basis b = ToBasis(normalized());
  const auto& m = b.m;
  // In the Y * X * Z order this element is minus the sine of the pitch.
  float sx = std::clamp(-m[1][2], -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) > 0.9999995f) {
    // Looking straight up or down: yaw and roll turn about the same axis; all of it goes to yaw.
    ex = std::asin(sx);
    // Facing down, only yaw minus roll can be recovered: Euler(90, 30, 10) reads back as about
    // (90, 20, 0).
    ey = std::atan2(-m[2][0], m[0][0]);
    ez = 0;
  } else {
    ex = std::asin(sx);
    ey = std::atan2(m[0][2], m[2][2]);
    ez = std::atan2(m[1][0], m[1][1]);
  }
  return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  // Keeps the angle within 180 degrees: 270 about up becomes 90 about down.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  angle = 2.0f * std::acos(std::min(q.w, 1.0f)) * Mathf::Rad2Deg;
  float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
  // With almost no rotation the axis is undefined, so a fixed unit axis is returned.
  axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
  Vector3 u{q.x, q.y, q.z};
  // A shorter form of q * v * inverse(q), valid for unit q. For yaw 90 and forward, t is (1.4142,
  // 0, 0) and the sum below gives (1, 0, 0).
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 0.999999f; }

}  // namespace engine
