// Ray casts and gravity of the running engine's physics, as components call them.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// Static entry points over the running engine's PhysicsWorld. A direction need not be unit; a zero one
// hits nothing. Only colliders on a layer of the mask are met, and a ray never hits a collider it
// starts inside.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                      LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  // Nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            LayerMask layerMask = LayerMask::DefaultRaycastLayers());
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            LayerMask layerMask = LayerMask::DefaultRaycastLayers());

  // The acceleration of rigid bodies that use gravity; (0, -9.81, 0) in a new engine.
  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
};

}  // namespace engine
