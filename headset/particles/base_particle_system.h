// A particle effect object that removes itself once its effect has ended.
#pragma once

#include "engine/core/component.h"
#include "engine/world/particle_system.h"

namespace OrvoVRPlayer::Particles {

class BaseParticleSystem : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ps;

  engine::ParticleSystem* Particles() const { return ps.Get(); }
  void Destroy();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace OrvoVRPlayer::Particles
