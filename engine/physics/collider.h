// The base of the shapes that ray casts and the character collider meet.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A shape attached to a scene object, posed by its transform (position, rotation and scale). It takes
// part in ray casts while it is enabled and its object is active in the hierarchy.
class Collider : public Component {
 public:
  // This collider's own hit by the ray (a ray from inside it misses); false while switched off.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  // The world box that holds the shape.
  virtual Bounds bounds() const = 0;
  // The rigid body on this object or the nearest one above it, or null.
  Rigidbody* attachedRigidbody() const;

 protected:
  void OnEnable() final;
  void OnDisable() final;

  // The shape's tests in world space, with a unit direction (see intersect.h and sweep.h).
  virtual bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                            Vector3& normal) const = 0;
  virtual bool SweepSphere(const Vector3& center, float radius, const Vector3& direction, float maxDistance,
                           float& distance, Vector3& normal) const = 0;

  // The world pose and what the shapes derive from it, worked out again only after the transform moved.
  struct WorldPose {
    const Matrix4x4* localToWorld = nullptr;
    Matrix4x4 worldToLocal;
    Vector3 axisScale;  // the length of each local axis in the world
    bool flat = false;  // some axis has no length: the local space cannot be entered
  };
  const WorldPose& Pose() const {
    const Transform& t = sceneObject().transform();
    t.localToWorldMatrix();
    if (!poseKnown_ || poseVersion_ != t.worldVersion()) RefreshPose();
    return pose_;
  }
  // Changes with the pose, for shapes that keep their own world form.
  std::uint32_t poseVersion() const { return poseVersion_; }

 private:
  void RefreshPose() const;

  friend class PhysicsWorld;

  int worldSlot_ = -1;
  mutable WorldPose pose_;
  mutable std::uint32_t poseVersion_ = 0;
  mutable bool poseKnown_ = false;
};

}  // namespace engine
