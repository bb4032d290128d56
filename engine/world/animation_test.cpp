/*
 * Runs the Animation component in a windowless engine harness with fixed time steps and checks its
 * state and the turn of its object. The fixture gives one object two clips, "reveal" that ends and
 * "idle" that loops.
 */
#include "engine/world/animation.h"

#include <gtest/gtest.h>

#include "testing/engine_harness.h"

namespace engine {
namespace {

// Turns the object itself about Y from 0 to 90 degrees over the clip's length, so the angle tells
// the clip's time.
AnimationClip Spin(std::string name, float length, bool loop) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  clip.curves.push_back({"", "localEulerAngles.y", {{0, 0}, {length, 90}}});
  return clip;
}

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    CreationBatch batch;
    animation.clips = {Spin("reveal", 1, false), Spin("idle", 2, true)};
  }

  testing_support::EngineHarness harness;
  SceneObject& prop = harness.scene().CreateObject("Prop");
  Animation& animation = prop.AddComponent<Animation>();
};

TEST_F(AnimationTest, PlaysAClipByNameUntilItsEnd) {
  EXPECT_FALSE(animation.isPlaying()) << "no default clip";
  EXPECT_TRUE(animation.Play("reveal"));
  EXPECT_TRUE(animation.isPlaying());
  EXPECT_TRUE(animation.IsPlaying("reveal"));
  EXPECT_FALSE(animation.IsPlaying("idle"));
  // Two steps of 0.25 s reach the middle of the 1 s clip, hence 45 degrees.
  harness.Step(2, 0.25);
  EXPECT_NEAR(prop.transform().localEulerAngles().y, 45, 1e-3f);
  // Had this restarted the clip, the next two steps would end at 45 degrees again and not at 90.
  EXPECT_TRUE(animation.Play("reveal")) << "already playing: it goes on";
  harness.Step(2, 0.25);
  EXPECT_FALSE(animation.isPlaying()) << "a clip that does not loop stops at its end";
  EXPECT_NEAR(prop.transform().localEulerAngles().y, 90, 1e-3f);

  EXPECT_FALSE(animation.Play("fly"));
  EXPECT_TRUE(harness.Log().Contains("no clip \"fly\" to play"));
}

TEST_F(AnimationTest, ALoopingClipPlaysUntilStoppedAndTheDefaultPlaysOnEnable) {
  animation.clip = "idle";
  // Switching the object off and on runs OnEnable again, now with a default clip set.
  prop.SetActive(false);
  prop.SetActive(true);
  EXPECT_TRUE(animation.IsPlaying("idle"));
  // 5 s, two and a half rounds of the 2 s clip.
  harness.Step(20, 0.25);
  EXPECT_TRUE(animation.isPlaying());
  EXPECT_TRUE(animation.Play("reveal"));
  EXPECT_FALSE(animation.IsPlaying("idle")) << "one clip at a time";
  animation.Stop();
  EXPECT_FALSE(animation.isPlaying());
}

}  // namespace
}  // namespace engine
