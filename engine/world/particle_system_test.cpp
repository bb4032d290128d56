/*
 * Steps the engine in frames of 0.05 s and checks when a particle system emits, freezes and dies.
 * The fixture's rate and lifetime make the counts easy to follow: one new particle per frame, each
 * living twenty frames. Expected times of death are therefore the last birth plus one second.
 */
#include "engine/world/particle_system.h"

#include <gtest/gtest.h>

#include "testing/engine_harness.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() {
    // Made with the object, it plays at once; these tests start it themselves.
    particles.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    particles.playOnAwake = false;
    particles.startLifetime = 1;
    // 20 per second over 0.05 s is one particle per frame.
    particles.rateOverTime = 20;
  }

  // Steps frames of 0.05 s until the system is dead; the game time it died at.
  double StepUntilDead() {
    // The limit of 1000 frames, or 50 s, ends the loop even if the system never dies.
    for (int i = 0; i < 1000 && particles.IsAlive(); ++i) harness.Step(1, 0.05);
    return harness.engine().frameTimes().time;
  }

  // Declaration order matters: the object needs the harness's scene, and the component needs the
  // object.
  testing_support::EngineHarness harness;
  SceneObject& effect = harness.scene().CreateObject("Sparks");
  ParticleSystem& particles = effect.AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, AStoppedSystemStaysAliveUntilItsLastParticleDies) {
  EXPECT_FALSE(particles.IsAlive());
  particles.Play();
  harness.Step(10, 0.05);  // half a second of emission
  EXPECT_TRUE(particles.isEmitting());
  EXPECT_EQ(particles.particleCount(), 10);
  particles.Stop();
  EXPECT_FALSE(particles.isPlaying());
  EXPECT_TRUE(particles.IsAlive()) << "its particles still fly";
  // Now at 1.0 s: the oldest particle, born at 0.05 s, is 0.95 s old, so all ten remain.
  harness.Step(10, 0.05);
  EXPECT_TRUE(particles.IsAlive());
  EXPECT_EQ(particles.particleCount(), 10) << "no new ones";
  // The last one was born at 0.5 s and lives 1 s.
  EXPECT_NEAR(StepUntilDead(), 1.5, 0.051);
  EXPECT_TRUE(particles.isStopped());
}

TEST_F(ParticleSystemTest, APlayThatDoesNotLoopEndsByItselfAfterItsDurationAndLifetime) {
  particles.looping = false;
  particles.duration = 0.5f;
  particles.Play();
  // One second in, twice the duration: emission ended at 0.5 s, but the particles born by then are
  // still alive.
  harness.Step(20, 0.05);
  EXPECT_TRUE(particles.isPlaying()) << "still playing while its particles live";
  EXPECT_FALSE(particles.isEmitting());
  // The tolerance is one frame plus a little for rounding.
  EXPECT_NEAR(StepUntilDead(), 1.5, 0.051);
  EXPECT_FALSE(particles.isPlaying());
}

TEST_F(ParticleSystemTest, PauseFreezesClearEmptiesAndChildrenFollow) {
  SceneObject& child = effect.CreateChild("Smoke");
  auto& smoke = child.AddComponent<ParticleSystem>();
  smoke.playOnAwake = false;
  particles.Play();
  EXPECT_TRUE(smoke.isPlaying()) << "with the children by default";
  harness.Step(4, 0.05);
  particles.Pause();
  const int count = particles.particleCount();
  const Vector3 where = particles.particles().front().position;
  // Two seconds is twice the lifetime, so without the freeze these particles would have died.
  harness.Step(40, 0.05);
  EXPECT_EQ(particles.particleCount(), count);
  EXPECT_EQ(particles.particles().front().position, where);
  EXPECT_TRUE(particles.IsAlive());

  particles.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(particles.IsAlive());
  EXPECT_FALSE(smoke.IsAlive());

  particles.Play(false);
  harness.Step(4, 0.05);
  EXPECT_FALSE(smoke.IsAlive());
  EXPECT_TRUE(particles.IsAlive(false));
  // Clear removes the particles but leaves the state at Playing, which is enough for IsAlive.
  particles.Clear();
  EXPECT_EQ(particles.particleCount(), 0);
  EXPECT_TRUE(particles.IsAlive()) << "still playing";
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWithTheObject) {
  SceneObject& other = harness.scene().CreateObject("Burst");
  // Deactivated before the component is added, so that enabling the object is what starts the
  // play.
  other.SetActive(false);
  auto& burst = other.AddComponent<ParticleSystem>();
  EXPECT_FALSE(burst.isPlaying());
  other.SetActive(true);
  EXPECT_TRUE(burst.isPlaying());
}

}  // namespace
}  // namespace engine
