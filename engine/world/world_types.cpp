/*
 * Adds the camera, renderer, mesh, particle and animation types to the caller's registry in one
 * call.
 */
#include "engine/world/world_types.h"

#include "engine/data/type_registry.h"
#include "engine/world/animation.h"
#include "engine/world/camera.h"
#include "engine/world/animator.h"
#include "engine/world/animator_controller.h"
#include "engine/world/line_renderer.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/particle_system.h"
#include "engine/world/renderer.h"

namespace engine {

void RegisterWorldRenderingTypes(TypeRegistry& r) {
  r.RegisterComponent<Camera>();
  // The base type is registered in its own right, beside the mesh and line renderers.
  r.RegisterComponent<Renderer>();
  r.RegisterComponent<MeshFilter>();
  r.RegisterComponent<MeshRenderer>();
  r.RegisterComponent<LineRenderer>();
  r.RegisterComponent<ParticleSystem>();
  r.RegisterComponent<Animator>();
  r.RegisterComponent<Animation>();
  // Goes in as a settings asset, where the types above are components.
  r.RegisterSettingsAsset<AnimatorController>();
}

}  // namespace engine
