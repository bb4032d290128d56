/*
 * Checks a source's play position, looping, disabling and volume limits with silent clips made
 * from a length alone. The expected times rest on harness steps of about 1/60 s.
 */
#include "engine/media/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "testing/engine_harness.h"

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // Uses harness_, which therefore has to be declared before source_.
  AudioSourceTest() : source_(harness_.scene().CreateObject("Speaker").AddComponent<engine::AudioSource>()) {}

  testing_support::EngineHarness harness_;
  engine::AudioSource& source_;
};

TEST_F(AudioSourceTest, PlaysAClipToItsEndOnUnscaledTime) {
  source_.Play();
  EXPECT_FALSE(source_.isPlaying()) << "nothing to play without a clip";

  source_.clip = std::make_shared<engine::AudioClip>("click", 0.5f);
  engine::Time::SetTimeScale(0);
  source_.Play();
  EXPECT_TRUE(source_.isPlaying());
  harness_.Step(15);
  EXPECT_NEAR(source_.time(), 0.25f, 0.02f) << "paused game time does not pause the sound";
  source_.Play();
  EXPECT_EQ(source_.time(), 0) << "Play starts over";
  // 29 steps reach about 0.483 s, just short of the 0.5 s clip; two more pass its end.
  harness_.Step(29);
  EXPECT_TRUE(source_.isPlaying());
  harness_.Step(2);
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, LoopingWrapsAndDisablingStops) {
  source_.clip = std::make_shared<engine::AudioClip>("hum", 0.5f);
  source_.loop = true;
  source_.Play();
  // 45 steps are about 0.75 s, which wraps once to 0.25 s.
  harness_.Step(45);
  EXPECT_TRUE(source_.isPlaying());
  EXPECT_NEAR(source_.time(), 0.25f, 0.02f);
  source_.SetEnabled(false);
  EXPECT_FALSE(source_.isPlaying());
  source_.Play();
  EXPECT_FALSE(source_.isPlaying()) << "a disabled source plays nothing";
}

TEST_F(AudioSourceTest, VolumeStaysWithinZeroAndOne) {
  // One value inside the range, one above and one below it.
  for (auto [given, kept] : {std::pair{0.3f, 0.3f}, {1.5f, 1.0f}, {-2.0f, 0.0f}}) {
    source_.SetVolume(given);
    EXPECT_EQ(source_.volume(), kept) << given;
  }
}

}  // namespace
