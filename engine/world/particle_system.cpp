/*
 * Moves, retires and emits particles once per Update. Play, Stop and Pause only switch state;
 * Simulate acts on it in the next step and stops a play that has run out. A stopped system still
 * ages its particles, whereas a paused one skips the step entirely.
 */
#include "engine/world/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace engine {

// The const_cast lets the const IsAlive share this list with the methods that change their
// targets.
std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) const {
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  return sceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren)) {
    // Only a stopped system starts its clock over; a paused one resumes with its time and owed
    // fraction intact. Particles left from an earlier play are kept.
    if (p->state_ == State::Stopped) {
      p->time_ = 0;
      p->pending_ = 0;
    }
    p->state_ = State::Playing;
    p->emitting_ = true;
  }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  for (ParticleSystem* p : Targets(withChildren)) {
    p->state_ = State::Stopped;
    p->emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) p->particles_.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren)) {
    if (p->state_ == State::Playing) p->state_ = State::Paused;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren)) p->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* p : Targets(withChildren)) {
    if (p->state_ != State::Stopped || !p->particles_.empty()) return true;
  }
  return false;
}

void ParticleSystem::Emit(int count) {
  // Seeded at the first emission, so a randomSeed set before then is used. Later plays continue
  // the same sequence.
  if (!seeded_) {
    random_.seed(static_cast<std::uint32_t>(randomSeed));
    seeded_ = true;
  }
  std::uniform_real_distribution<float> unit(0, 1);
  const Vector3 origin = transform().position();
  const Quaternion rotation = transform().rotation();
  // Particles over the limit are dropped, not owed for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction in the cone: tilted from forward by up to coneAngle, turned by any angle about it.
    const float tilt = std::acos(1 - unit(random_) * (1 - std::cos(coneAngle * Mathf::Deg2Rad)));
    const float turn = unit(random_) * 2 * Mathf::PI;
    const Vector3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
    Particle particle;
    particle.position = origin;
    particle.velocity = rotation * local * startSpeed;
    particle.lifetime = startLifetime;
    particle.size = startSize;
    particle.color = startColor;
    particles_.push_back(particle);
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (state_ == State::Paused) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Runs before the emission, so the dead free their places under maxParticles and new particles
  // start at age 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (state_ != State::Playing) return;
  if (emitting_) {
    float emitFor = dt;
    // Emits only for what is left of the play: at 0.48 s of 0.5, a 0.05 s step emits for 0.02 s.
    if (!looping) emitFor = std::min(dt, std::max(duration - time_, 0.0f));
    time_ += dt;
    // Carries the overshoot into the next cycle; the check on duration avoids fmod by zero, which
    // gives NaN.
    if (looping && duration > 0) time_ = std::fmod(time_, duration);
    pending_ += rateOverTime * emitFor;
    // Emits whole particles and keeps the rest: 1.25 owed per step emits 1, 1, 1, then 2.
    const int count = static_cast<int>(pending_);
    pending_ -= static_cast<float>(count);
    Emit(count);
    if (!looping && time_ >= duration) emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Fields(FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("looping", looping);
  v.Field("playOnAwake", playOnAwake);
  v.Field("useUnscaledTime", useUnscaledTime);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("startColor", startColor);
  v.Field("rateOverTime", rateOverTime);
  v.Field("coneAngle", coneAngle);
  v.Field("maxParticles", maxParticles);
  v.Field("randomSeed", randomSeed);
}

}  // namespace engine
