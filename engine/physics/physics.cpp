/*
 * Forwards static calls to the PhysicsWorld of the current engine, looked up anew on each call.
 * The overloads differ only in how the ray is given and whether the hit is wanted; each builds a
 * Ray with a unit direction before the world sees it, because the world treats the ray parameter
 * as a distance. Gravity is stored in that world as well, so it belongs to one engine.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace engine {

// A ray whose direction was set by hand is made unit here, once per query.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
  return PhysicsWorld::Current().Raycast(Ray(ray.origin, ray.direction), maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
  // The world fills in a hit in any case, so this costs the same as asking for one.
  RaycastHit unused;
  return Raycast(ray, unused, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
  return PhysicsWorld::Current().Raycast(Ray(origin, direction), maxDistance, layerMask, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask) {
  return Raycast(Ray(origin, direction), maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
  std::vector<RaycastHit> hits;
  PhysicsWorld::Current().RaycastAll(Ray(ray.origin, ray.direction), maxDistance, layerMask, hits);
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask) {
  return RaycastAll(Ray(origin, direction), maxDistance, layerMask);
}

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity; }

// Bodies get the new value at the next fixed step, since the world passes it to them on each one.
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Current().gravity = gravity; }

}  // namespace engine
