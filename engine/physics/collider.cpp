/*
 * Links a shape to the running engine's physics world and answers questions about a single
 * collider or hit. Enabling enters the collider in the world's list and disabling takes it out;
 * worldSlot_ tells which state holds, and the single-collider cast relies on it. RefreshPose fills
 * the cached pose that the shapes' tests read through Pose. A hit looks up its body and transform
 * on demand from the collider it refers to.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // Directions are expected to be unit or zero, so a squared length under 0.5 singles out the zero
  // one.
  if (worldSlot_ < 0 || ray.direction.sqrMagnitude() < 0.5f || maxDistance < 0) return false;
  float distance;
  Vector3 normal;
  if (!IntersectRay(ray.origin, ray.direction, maxDistance, distance, normal)) return false;
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = Ref<Collider>(const_cast<Collider*>(this));
  return true;
}

Rigidbody* Collider::attachedRigidbody() const { return sceneObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider::OnDisable() { PhysicsWorld::Current().Remove(*this); }

void Collider::RefreshPose() const {
  const Transform& t = transform();
  const Matrix4x4& world = t.localToWorldMatrix();
  // Keeps an address, not a copy, so the matrix has to outlive this call.
  pose_.localToWorld = &world;
  pose_.worldToLocal = world.AffineInverse();
  const float* m = world.m;
  // Each matrix column is the image of one local axis, so its length is the scale along that axis
  // whatever the rotation.
  pose_.axisScale = {Vector3{m[0], m[1], m[2]}.magnitude(), Vector3{m[4], m[5], m[6]}.magnitude(),
                     Vector3{m[8], m[9], m[10]}.magnitude()};
  constexpr float kNoLength = 1e-6f;
  pose_.flat = pose_.axisScale.x < kNoLength || pose_.axisScale.y < kNoLength || pose_.axisScale.z < kNoLength;
  poseVersion_ = t.worldVersion();
  poseKnown_ = true;
}

Transform* RaycastHit::transform() const {
  Collider* hit = collider.Get();
  if (!hit) return nullptr;
  if (Rigidbody* body = hit->attachedRigidbody()) return &body->transform();
  return &hit->transform();
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* hit = collider.Get();
  return hit ? hit->attachedRigidbody() : nullptr;
}

}  // namespace engine
