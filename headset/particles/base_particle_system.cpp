/*
 * Finds the particle system on its own object at start, then checks it each frame and destroys the
 * object once the system is no longer alive.
 */
#include "headset/particles/base_particle_system.h"

namespace OrvoVRPlayer::Particles {

void BaseParticleSystem::Start() {
  if (auto* system = GetComponent<engine::ParticleSystem>()) ps = engine::Ref<engine::ParticleSystem>(system);
}

void BaseParticleSystem::Update() {
  if (auto* system = ps.Get(); system && !system->IsAlive()) Destroy();
}

void BaseParticleSystem::Destroy() { engine::Destroy(sceneObject()); }

}  // namespace OrvoVRPlayer::Particles
