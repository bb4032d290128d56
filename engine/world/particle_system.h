// Particle systems: play, stop, pause, and whether an effect is still alive.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

// Emits particles from its object's position into a cone around its forward axis, on the engine's game
// time (or unscaled time when asked). A play runs for `duration` seconds (again and again when looping);
// each particle lives `startLifetime` seconds. Stopping ends the emission only: the system stays alive
// until its last particle has died. Particles live in world space; the same seed gives the same effect.
class ParticleSystem : public Component {
 public:
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 0;
    float size = 1;
    Color color = Color::white();
  };

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the object is enabled
  bool useUnscaledTime = false;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  float rateOverTime = 10;  // particles per second
  float coneAngle = 25;     // degrees from the forward axis
  std::int32_t maxParticles = 1000;
  std::int32_t randomSeed = 1;

  // `withChildren` also acts on the particle systems below this object.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  // Freezes a playing system and its particles; Play resumes it.
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits particles now, whether playing or not.
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  // Playing (or paused), or particles of the last play are still alive.
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current cycle of the play.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };

  std::vector<ParticleSystem*> Targets(bool withChildren) const;
  void Simulate(float dt);

  State state_ = State::Stopped;
  bool emitting_ = false;
  bool seeded_ = false;
  float time_ = 0;
  float pending_ = 0;  // fraction of a particle owed by the emission rate
  std::vector<Particle> particles_;
  std::minstd_rand random_;
};

}  // namespace engine
