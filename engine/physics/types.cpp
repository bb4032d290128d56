/*
 * Registers the physics component types with the type registry that the caller passes in.
 */
#include "engine/physics/types.h"

#include "engine/data/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_walker.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsComponents(TypeRegistry& r) {
  // The base class is registered as well as the shapes derived from it, such as SphereCollider and
  // PlaneCollider.
  r.RegisterComponent<Collider>();
  r.RegisterComponent<BoxCollider>();
  r.RegisterComponent<SphereCollider>();
  r.RegisterComponent<CapsuleCollider>();
  r.RegisterComponent<PlaneCollider>();
  r.RegisterComponent<CharacterController>();
  r.RegisterComponent<Rigidbody>();
  r.RegisterComponent<FirstPersonWalker>();
}

}  // namespace engine
