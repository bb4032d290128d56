// The headset's button sounds: the controller's ray coming over a button of the main scene plays the
// shipped hover file, the trigger the click file, through the clip device.
#include <gtest/gtest.h>

#include <memory>

#include "engine/media/audio_output.h"
#include "engine/media/audio_source.h"
#include "headset/headset_types.h"
#include "headset/testing/headset_world.h"

namespace {

class HeadsetSounds : public headset_testing::HeadsetWorld {};

TEST_F(HeadsetSounds, PointingAtAButtonPlaysTheHoverAndThePullTheClick) {
  // The main scene brings its own rig and event system.
  engine::DestroyImmediate(*ui.Find("Rig"));
  engine::DestroyImmediate(*ui.Find("Events"));
  auto device = std::make_shared<engine::NullAudioSink>();
  harness.engine().Extension<engine::AudioOutput>().SetClipDevice(device);
  LoadHeadsetScene(OrvoVRPlayer::kHeadsetMainScene);
  auto* hover = ui.Find<engine::AudioSource>("Audio/Hover");
  auto* click = ui.Find<engine::AudioSource>("Audio/Click");
  ASSERT_TRUE(hover && click);
  ASSERT_TRUE(hover->clip && click->clip);
  ASSERT_GT(hover->clip->frames(), 0u);
  ASSERT_GT(click->clip->frames(), 0u);

  // Skip hides the lobby it sits on: its sound is heard all the same.
  Point("Lobby/WelcomeUser/Skip");
  EXPECT_TRUE(Active("Menu/Main/Categories")) << "the press went through";
  EXPECT_EQ(hover->volume(), 1.0f);
  EXPECT_FLOAT_EQ(click->volume(), 0.2f);
  EXPECT_EQ(device->framesWritten(), static_cast<int64_t>(hover->clip->frames() + click->clip->frames()))
      << "each played once";
}

}  // namespace
