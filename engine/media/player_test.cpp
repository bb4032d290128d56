/*
 * Runs MediaPlayer inside a scene on real video files, through opening, playing, looping,
 * finishing and destruction. Each test builds its own EngineHarness, adds the player to a scene
 * object and opens one file. Progress is awaited through RunUntil with a condition on the player,
 * and the ASSERT around each wait ends the test when that condition is not met, so later checks
 * can rely on it.
 */
#include "engine/media/player.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

const std::filesystem::path kMedia = ORVO_TEST_MEDIA_DIR;

struct Heard {
  MediaPlayer* player;
  MediaPlayerEvent type;
  MediaErrorCode error;
};

TEST(MediaPlayerTest, PlaysInTheSceneOnTheUnscaledClockAndTellsItsListeners) {
  testing_support::EngineHarness harness;
  auto& player = harness.scene().CreateObject("Screen").AddComponent<MediaPlayer>();
  EXPECT_FALSE(player.HasControl());
  std::vector<Heard> heard;
  const int id = player.Events().AddListener(
      [&](MediaPlayer& p, MediaPlayerEvent type, MediaErrorCode error) { heard.push_back({&p, type, error}); });
  player.OpenMedia((kMedia / "pattern.mp4").string());
  EXPECT_TRUE(player.HasControl());
  ASSERT_TRUE(harness.RunUntil([&] { return player.IsPlaying(); }));
  // Entries 0 and 3 are read below, so a shorter list must end the test here.
  ASSERT_GE(heard.size(), 4u);
  EXPECT_EQ(heard[0].player, &player);
  EXPECT_EQ(heard[0].type, MediaPlayerEvent::MetaDataReady);
  EXPECT_EQ(heard[3].type, MediaPlayerEvent::Started);
  ASSERT_NE(player.CurrentTexture(), nullptr);

  // Game time may stand still (a pause menu); the video goes on.
  Time::SetTimeScale(0);
  // Measured after the time scale is zero, so the 300 ms can only come from playback that ignores
  // it.
  const double before = player.PositionMs();
  ASSERT_TRUE(harness.RunUntil([&] { return player.PositionMs() > before + 300; }));

  player.Events().RemoveListener(id);
  // Counted after the removal: playing on to the end must add nothing to the list.
  const auto count = heard.size();
  ASSERT_TRUE(harness.RunUntil([&] { return player.IsFinished(); }));
  EXPECT_EQ(heard.size(), count);
  EXPECT_EQ(player.Events().listenerCount(), 0u);
}

TEST(MediaPlayerTest, StereoPackingAndLoopAreTakenWhenOpening) {
  testing_support::EngineHarness harness;
  auto& player = harness.scene().CreateObject("Screen").AddComponent<MediaPlayer>();
  player.stereoPacking = StereoPacking::TopBottom;
  player.loop = true;
  player.OpenMedia((kMedia / "stereo_tb.mp4").string());
  player.stereoPacking = StereoPacking::None;  // too late for this video
  ASSERT_TRUE(harness.RunUntil([&] { return player.IsReady(); }));
  const auto picture = player.CurrentTexture();
  ASSERT_NE(picture, nullptr);
  // The right eye still starts at y 64 although the field now says None, so the packing read by
  // OpenMedia is the one in force.
  EXPECT_EQ(player.EyeRect(*picture, Eye::Right).y, 64);
  // Getting past 1500 first matters: a position under 1000 is also true at the start, and only
  // after this does it prove a jump back.
  ASSERT_TRUE(harness.RunUntil([&] { return player.PositionMs() > 1500; }));
  // Looping: the position goes back to the start instead of the video finishing.
  ASSERT_TRUE(harness.RunUntil([&] { return player.IsFinished() || player.PositionMs() < 1000; }));
  EXPECT_FALSE(player.IsFinished());
  EXPECT_LT(player.PositionMs(), 1000);
}

TEST(MediaPlayerTest, DestroyingThePlayerWhileItDecodesEndsItsThreads) {
  testing_support::EngineHarness harness;
  auto& object = harness.scene().CreateObject("Screen");
  auto& player = object.AddComponent<MediaPlayer>();
  player.OpenMedia((kMedia / "audio.mp4").string());
  ASSERT_TRUE(harness.RunUntil([&] { return player.IsPlaying(); }));
  // The object and player references must not be used after Destroy, so the handle is what gets
  // asked.
  Ref<MediaPlayer> handle(player);
  Destroy(object);
  harness.Step();
  EXPECT_FALSE(handle.IsAlive());
}

}  // namespace
}  // namespace engine
