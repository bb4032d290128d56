/*
 * Keeps the lists of enabled colliders and bodies and runs every query by walking the collider
 * list in full. Members enter and leave through AddTo and RemoveFrom, which keep each item's
 * worldSlot_ equal to its index. Nearest-hit queries narrow their range as they go, while
 * RaycastAll gathers one hit per collider and sorts them. FixedStep advances the bodies with the
 * world's gravity.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// The slot doubles as a membership flag: -1 means not listed, so adding twice has no effect.
template <class T>
void PhysicsWorld::AddTo(std::vector<T*>& items, T& item) {
  if (item.worldSlot_ >= 0) return;
  item.worldSlot_ = static_cast<int>(items.size());
  items.push_back(&item);
}

// Removes in constant time by moving the last item into the gap: taking A out of [A, B, C] leaves
// [C, B] with C in slot 0. List order is therefore not the order of adding.
template <class T>
void PhysicsWorld::RemoveFrom(std::vector<T*>& items, T& item) {
  if (item.worldSlot_ < 0) return;
  T* last = items.back();
  items[static_cast<std::size_t>(item.worldSlot_)] = last;
  last->worldSlot_ = item.worldSlot_;
  items.pop_back();
  // Has to come last: when the item is itself the last one, the lines above write its old slot
  // back.
  item.worldSlot_ = -1;
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Extension<PhysicsWorld>(); }

void PhysicsWorld::Add(Collider& collider) { AddTo(colliders_, collider); }
void PhysicsWorld::Remove(Collider& collider) { RemoveFrom(colliders_, collider); }
void PhysicsWorld::Add(Rigidbody& body) { AddTo(bodies_, body); }
void PhysicsWorld::Remove(Rigidbody& body) { RemoveFrom(bodies_, body); }

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit) const {
  if (maxDistance < 0 || ray.direction.sqrMagnitude() < 0.5f) return false;
  const Collider* best = nullptr;
  float bestDistance = maxDistance;
  Vector3 bestNormal;
  for (const Collider* collider : colliders_) {
    if (!mask.Contains(collider->sceneObject().layer)) continue;
    float distance;
    Vector3 normal;
    // Passing the best distance so far as the limit lets a shape reject anything farther, so
    // whatever is accepted replaces the previous best without another comparison.
    if (collider->IntersectRay(ray.origin, ray.direction, bestDistance, distance, normal)) {
      best = collider;
      bestDistance = distance;
      bestNormal = normal;
    }
  }
  if (!best) return false;
  hit.point = ray.GetPoint(bestDistance);
  hit.normal = bestNormal;
  hit.distance = bestDistance;
  hit.collider = Ref<Collider>(const_cast<Collider*>(best));
  return true;
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits) const {
  hits.clear();
  if (maxDistance < 0 || ray.direction.sqrMagnitude() < 0.5f) return;
  for (const Collider* collider : colliders_) {
    if (!mask.Contains(collider->sceneObject().layer)) continue;
    float distance;
    Vector3 normal;
    // Uses the full range for each collider, because farther hits are wanted too.
    if (!collider->IntersectRay(ray.origin, ray.direction, maxDistance, distance, normal)) continue;
    hits.push_back({ray.GetPoint(distance), normal, distance, Ref<Collider>(const_cast<Collider*>(collider))});
  }
  // Hits at equal distances stay in list order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::SweepSphere(const Vector3& center, float radius, const Vector3& direction, float maxDistance,
                               const Collider* skip, float& distance, Vector3& normal) const {
  bool found = false;
  float best = maxDistance;
  for (const Collider* collider : colliders_) {
    // Leaves out colliders in the hierarchy of the skipped one, so a moving character is not
    // stopped by parts it carries. There is no layer mask here.
    if (skip && collider->transform().IsChildOf(skip->transform())) continue;
    float t;
    Vector3 n;
    if (collider->SweepSphere(center, radius, direction, best, t, n)) {
      found = true;
      best = t;
      normal = n;
    }
  }
  // On a miss the caller's distance and normal keep their old values.
  if (found) distance = best;
  return found;
}

void PhysicsWorld::FixedStep() {
  const float step = Time::fixedDeltaTime();
  // Indexing and reading the size each time lets the list grow during a step, which would
  // invalidate iterators; a body added then is stepped in the same pass.
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Step(step, gravity);
}

}  // namespace engine
