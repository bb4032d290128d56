// The character collider: an upright capsule that moves only as far as the colliders in its way let it.
#pragma once

#include <cstdint>

#include "engine/physics/collider.h"
#include "engine/physics/intersect.h"

namespace engine {

// Where the last move touched something.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

// A capsule standing along the world's up axis around `center` (in the object's space); its size does
// not follow the transform's scale. Move slides along what it touches and keeps `skinWidth` away from
// it; colliders of its own object and children, and colliders it already overlaps, do not hold it.
// Rays hit it like any collider.
class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  Vector3 center;
  float skinWidth = 0.08f;

  // Moves the object by `motion` as far as it can; nothing while switched off or inactive.
  CollisionFlags Move(Vector3 motion);
  // The last move touched something below (a floor or a slope flatter than 60 degrees).
  bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }

  Bounds bounds() const override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                    Vector3& normal) const override;
  bool SweepSphere(const Vector3& sphereCenter, float sphereRadius, const Vector3& direction, float maxDistance,
                   float& distance, Vector3& normal) const override;

 private:
  intersect::Capsule WorldCapsule() const;
  // The first touch of the capsule moved along the unit direction from where it stands now.
  bool Sweep(const Vector3& offset, const Vector3& direction, float maxDistance, float& distance, Vector3& normal) const;

  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
