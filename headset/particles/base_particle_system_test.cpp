/*
 * Checks when an effect object disappears, by stepping simulated time in slices of 0.05 s. One
 * test lets a burst run out and brackets the moment of removal; the other ends a burst early and
 * also watches an object that has no particle system. Both hold the objects through Refs, which
 * turn false on removal.
 */
#include "headset/particles/base_particle_system.h"

#include <gtest/gtest.h>

#include "testing/engine_harness.h"

namespace {

using OrvoVRPlayer::Particles::BaseParticleSystem;

class BaseParticleSystemTest : public ::testing::Test {
 protected:
  // A burst that emits for half a second, its particles living one second each.
  engine::SceneObject& Burst(const char* name) {
    engine::SceneObject& object = harness.scene().CreateObject(name);
    auto& system = object.AddComponent<engine::ParticleSystem>();
    // A looping system would keep emitting, and the wait for its end would not finish.
    system.looping = false;
    system.duration = 0.5f;
    system.startLifetime = 1;
    object.AddComponent<BaseParticleSystem>();
    return object;
  }

  testing_support::EngineHarness harness;
};

TEST_F(BaseParticleSystemTest, AnEffectRemovesItsObjectOnlyOnceItsLastParticleHasDied) {
  engine::Ref<engine::SceneObject> effect(Burst("Sparks"));
  harness.Step(1, 0.05);
  auto* base = effect->GetComponent<BaseParticleSystem>();
  ASSERT_NE(base->Particles(), nullptr) << "the system of its own object";
  EXPECT_EQ(base->Particles(), effect->GetComponent<engine::ParticleSystem>());
  // Emission ends at 0.5 s; the particles born last still fly until 1.5 s.
  harness.Step(20, 0.05);
  ASSERT_TRUE(effect) << "still alive at 1 s";
  EXPECT_FALSE(base->Particles()->isEmitting());
  EXPECT_GT(base->Particles()->particleCount(), 0);
  // Single steps stop the clock at the removal, so the time read below is that of the removal
  // itself. The limit of 40 steps, 2 s, ends the loop if nothing is removed.
  for (int i = 0; i < 40 && effect; ++i) harness.Step(1, 0.05);
  EXPECT_FALSE(effect) << "removed after its last particle";
  // The last particle is born just before 0.5 s and lives 1 s.
  EXPECT_GE(harness.engine().frameTimes().time, 1.35);
  EXPECT_LE(harness.engine().frameTimes().time, 1.6);
}

TEST_F(BaseParticleSystemTest, StoppingAndClearingEndsTheEffectAtOnceAndAnObjectWithoutParticlesStays) {
  engine::Ref<engine::SceneObject> effect(Burst("Smoke"));
  engine::SceneObject& plain = harness.scene().CreateObject("Plain");
  plain.AddComponent<BaseParticleSystem>();
  engine::Ref<engine::SceneObject> bare(plain);
  harness.Step(2, 0.05);
  // Only about 0.1 s has passed, well inside the 0.5 s of emission, so a removal in the next step
  // must come from this call.
  effect->GetComponent<BaseParticleSystem>()->Particles()->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
  harness.Step(1, 0.05);
  EXPECT_FALSE(effect);
  harness.Step(40, 0.05);
  EXPECT_TRUE(bare) << "nothing to wait for, nothing removed";
}

}  // namespace
