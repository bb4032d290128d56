#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sweep.h"

namespace engine {
namespace {

constexpr int kSlides = 4;
constexpr float kFloorNormalY = 0.5f;  // up to 60 degrees of slope count as ground

CollisionFlags FlagOf(const Vector3& normal) {
  if (normal.y > kFloorNormalY) return CollisionFlags::Below;
  if (normal.y < -kFloorNormalY) return CollisionFlags::Above;
  return CollisionFlags::Sides;
}

}  // namespace

void CharacterController::Fields(FieldVisitor& visitor) {
  visitor.Field("radius", radius);
  visitor.Field("height", height);
  visitor.Field("center", center);
  visitor.Field("skinWidth", skinWidth);
}

intersect::Capsule CharacterController::WorldCapsule() const {
  return UprightCapsule(transform().TransformPoint(center), Vector3::up(), height, radius);
}

bool CharacterController::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       float& distance, Vector3& normal) const {
  return intersect::RayCapsule(origin, direction, WorldCapsule(), maxDistance, distance, normal);
}

bool CharacterController::SweepSphere(const Vector3& sphereCenter, float sphereRadius, const Vector3& direction,
                                      float maxDistance, float& distance, Vector3& normal) const {
  return sweep::Capsule(sphereCenter, sphereRadius, direction, WorldCapsule(), maxDistance, distance, normal);
}

Bounds CharacterController::bounds() const {
  const float r = std::fabs(radius);
  return Bounds(transform().TransformPoint(center), {2 * r, std::max(std::fabs(height), 2 * r), 2 * r});
}

bool CharacterController::Sweep(const Vector3& offset, const Vector3& direction, float maxDistance, float& distance,
                                Vector3& normal) const {
  // The capsule as a row of balls along its axis, no further apart than the radius.
  intersect::Capsule capsule = WorldCapsule();
  capsule.a += offset;
  capsule.b += offset;
  const float span = (capsule.b - capsule.a).magnitude();
  const int balls = span > 0 && capsule.radius > 0 ? static_cast<int>(std::ceil(span / capsule.radius)) + 1 : 1;
  const PhysicsWorld& world = PhysicsWorld::Current();
  bool found = false;
  float best = maxDistance;
  for (int i = 0; i < balls; ++i) {
    const float along = balls == 1 ? 0 : static_cast<float>(i) / static_cast<float>(balls - 1);
    float t;
    Vector3 n;
    if (world.SweepSphere(Vector3::Lerp(capsule.a, capsule.b, along), capsule.radius, direction, best, this, t, n)) {
      found = true;
      best = t;
      normal = n;
    }
  }
  if (found) distance = best;
  return found;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  CollisionFlags flags = CollisionFlags::None;
  Vector3 moved;
  // Across first, sliding along walls and up slopes, then up or down on its own, so that standing on a
  // floor is found every time the motion presses down, however small the press.
  Vector3 remaining{motion.x, 0, motion.z};
  for (int slide = 0; slide < kSlides; ++slide) {
    const float length = remaining.magnitude();
    if (length < 1e-6f) break;
    const Vector3 direction = remaining / length;
    float t;
    Vector3 normal;
    // Looking a skin further than the motion keeps the skin also when a step ends just short of a touch.
    if (!Sweep(moved, direction, length + skinWidth, t, normal)) {
      moved += remaining;
      break;
    }
    flags = flags | FlagOf(normal);
    const float travel = std::clamp(t - skinWidth, 0.0f, length);
    moved += direction * travel;
    remaining = direction * (length - travel);
    const float into = Vector3::Dot(remaining, normal);
    if (into < 0) remaining -= normal * into;
  }
  if (motion.y != 0) {
    const float length = std::fabs(motion.y);
    const Vector3 direction = motion.y > 0 ? Vector3::up() : Vector3::down();
    float t;
    Vector3 normal;
    if (Sweep(moved, direction, length + skinWidth, t, normal)) {
      flags = flags | (motion.y > 0 ? CollisionFlags::Above : CollisionFlags::Below);
      moved += direction * std::min(length, t - skinWidth);
    } else {
      moved += direction * length;
    }
  }
  flags_ = flags;
  transform().SetPosition(transform().position() + moved);
  return flags;
}

}  // namespace engine
