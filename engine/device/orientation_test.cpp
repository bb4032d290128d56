/*
 * Checks how screen and device orientation influence each other, in both directions. Without a
 * report the device follows the screen's layout; with auto rotation the screen follows the
 * device's report. The fixture starts each test on a portrait screen of 1080 by 1920, so a swap of
 * width and height shows that the layout turned.
 */
#include "engine/device/orientation.h"

#include <gtest/gtest.h>

#include "engine/ui/screen.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

class OrientationTest : public ::testing::Test {
 protected:
  // The harness is a member, so it is constructed before this body runs and sets the resolution.
  OrientationTest() { Screen::SetResolution(1080, 1920); }
  testing_support::EngineHarness harness;
};

TEST_F(OrientationTest, SettingAnOrientationLaysTheScreenOutAndTheDeviceFollowsWithoutASensor) {
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait) << "before any request: the screen's shape";
  EXPECT_EQ(DeviceInput::orientation(), DeviceOrientation::Unknown);
  struct Case {
    ScreenOrientation set;
    int width, height;
    DeviceOrientation device;
  };
  // The cases run in sequence on one screen, each starting from the layout the last one left. They
  // cover a turn from portrait to landscape, a change between the two landscapes that keeps 1920
  // by 1080, and the way back.
  const Case cases[] = {
      {ScreenOrientation::LandscapeLeft, 1920, 1080, DeviceOrientation::LandscapeLeft},
      {ScreenOrientation::LandscapeRight, 1920, 1080, DeviceOrientation::LandscapeRight},
      {ScreenOrientation::Portrait, 1080, 1920, DeviceOrientation::Portrait},
      {ScreenOrientation::PortraitUpsideDown, 1080, 1920, DeviceOrientation::PortraitUpsideDown},
      {ScreenOrientation::LandscapeLeft, 1920, 1080, DeviceOrientation::LandscapeLeft},
  };
  for (const Case& c : cases) {
    Screen::SetOrientation(c.set);
    EXPECT_EQ(Screen::orientation(), c.set);
    EXPECT_EQ(Screen::width(), c.width) << static_cast<int>(c.set);
    EXPECT_EQ(Screen::height(), c.height) << static_cast<int>(c.set);
    EXPECT_EQ(DeviceInput::orientation(), c.device) << static_cast<int>(c.set);
  }
  // Reported only after the loop, because a report would hide the layout in every case. FaceUp has
  // no screen orientation, so it can only come from the report.
  DeviceInput::ReportOrientation(DeviceOrientation::FaceUp);
  EXPECT_EQ(DeviceInput::orientation(), DeviceOrientation::FaceUp) << "a sensor's report wins";
}

TEST_F(OrientationTest, AWideScreenReadsAsLandscapeUntilAsked) {
  Screen::SetResolution(1920, 1080);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(OrientationTest, AnAutoRotatingScreenTurnsWithTheDeviceAtTheNextFrame) {
  // Reported before auto rotation is requested, so the request already has a direction to turn to.
  DeviceInput::ReportOrientation(DeviceOrientation::LandscapeRight);
  Screen::SetOrientation(ScreenOrientation::AutoRotation);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
  EXPECT_EQ(Screen::width(), 1920) << "at once to the device's orientation";

  // A report alone does not turn the screen; the width stays 1920 until a frame has run.
  DeviceInput::ReportOrientation(DeviceOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 1920);
  harness.Step();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);

  DeviceInput::ReportOrientation(DeviceOrientation::FaceDown);
  harness.Step();
  EXPECT_EQ(Screen::width(), 1080) << "lying flat keeps the last layout";

  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  // Had auto rotation still been on, this report would bring the width back to 1080.
  DeviceInput::ReportOrientation(DeviceOrientation::Portrait);
  harness.Step();
  EXPECT_EQ(Screen::width(), 1920) << "a fixed orientation no longer follows the device";
}

TEST_F(OrientationTest, SleepTimeoutFollowsTheSystemUntilSet) {
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
}

}  // namespace
}  // namespace engine
