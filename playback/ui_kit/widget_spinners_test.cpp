/*
 * Tests the spinners by stepping a harness clock and reading back the z angle or the image's fill.
 * A clockwise turn from 0 is expected to read as 360 minus the turn.
 */
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "playback/ui_kit/widget_spinners.h"
#include "testing/engine_harness.h"

namespace {

class Spinners : public ::testing::Test {
 protected:
  float ZOf(engine::Component& c) { return c.transform().localEulerAngles().z; }
  testing_support::EngineHarness harness_;
};

TEST_F(Spinners, TheArcsFillFollowsItsObjectsTurn) {
  engine::SceneObject& arc = harness_.scene().CreateObject("Arc");
  auto& image = arc.AddComponent<engine::Image>();
  arc.AddComponent<FLFillAmount>();
  struct Case {
    float z, fill;
  };
  for (Case c : {Case{0, 0.5f}, Case{90, 0.25f}, Case{180, 0}, Case{270, 0.25f}}) {
    arc.transform().SetLocalEulerAngles({0, 0, c.z});
    harness_.Step();
    EXPECT_NEAR(image.fillAmount(), c.fill, 1e-4) << c.z;
  }
}

TEST_F(Spinners, RotateTurnsClockwiseAtItsSpeed) {
  auto& spinner = harness_.scene().CreateObject("Spinner").AddComponent<FLRotate>();
  // 300 * 0.1 = 30 degrees clockwise, read as 360 - 30 = 330.
  harness_.Step(6);  // 0.1 s at 300 degrees a second
  EXPECT_NEAR(ZOf(spinner), 330, 1e-2);
}

TEST_F(Spinners, RotateSkipJumpsOneAngleEverySkipTime) {
  auto& spinner = harness_.scene().CreateObject("Skipper").AddComponent<FLRotateSkip>();
  // The routine waits before its first jump, so nothing has turned yet.
  harness_.Step();
  EXPECT_NEAR(ZOf(spinner), 0, 1e-3);
  harness_.Step(1, 0.1);
  EXPECT_NEAR(ZOf(spinner), 315, 1e-2);
  // Two more jumps of 45: 315 - 90 = 225.
  harness_.Step(2, 0.1);
  EXPECT_NEAR(ZOf(spinner), 225, 1e-2);
}

}  // namespace
