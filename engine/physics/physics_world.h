// The colliders and rigid bodies of one engine, and the queries over them.
#pragma once

#include <vector>

#include "engine/core/extension.h"
#include "engine/core/layer_mask.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;

// Colliders join while they are enabled and active, so a query looks only at those. Rigid bodies
// move on every fixed step.
class PhysicsWorld : public EngineExtension {
 public:
  static PhysicsWorld& Current();

  Vector3 gravity{0, -9.81f, 0};

  // The nearest hit within maxDistance on a layer of the mask; the ray's direction is unit.
  bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit) const;
  // Every collider the ray hits, nearest first, one hit each.
  void RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits) const;
  // The first collider that a sphere moving along the unit direction touches, on any layer; colliders
  // of `skip`'s object and its children are left out.
  bool SweepSphere(const Vector3& center, float radius, const Vector3& direction, float maxDistance,
                   const Collider* skip, float& distance, Vector3& normal) const;

  void FixedStep() override;

 private:
  friend class Collider;
  friend class Rigidbody;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  // Registered items keep their slot, so leaving is a swap with the last one.
  template <class T>
  static void AddTo(std::vector<T*>& items, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& items, T& item);

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
};

}  // namespace engine
