/*
 * Feeds the simulated input a fixed attitude, or none, and checks the camera's yaw before and
 * after the calibration one second in. The second test also uses the component to check the frame
 * delays. In both, the camera starts with a scene heading of 30 degrees, which is the value the
 * calibration has to bring back.
 */
#include "playback/device/gyro_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "testing/engine_harness.h"

namespace {

class GyroCameraTest : public ::testing::Test {
 protected:
  engine::SceneObject& Camera() {
    engine::SceneObject& eye = harness.scene().CreateObject("Eye");
    eye.transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    gyro = &eye.AddComponent<GyroCamera>();
    return eye;
  }
  // Adding 360 before the remainder maps -30 to 330, so equal headings compare equal.
  static float Yaw(const engine::SceneObject& o) { return std::fmod(o.transform().eulerAngles().y + 360, 360.0f); }

  testing_support::EngineHarness harness;
  GyroCamera* gyro = nullptr;
};

TEST_F(GyroCameraTest, TheViewFollowsThePhoneAndSnapsToTheSceneHeadingAfterOneSecond) {
  // A phone upright facing what its frame calls south: the world turn of the raw rotation is half a turn.
  const engine::Quaternion upright =
      engine::Quaternion::AngleAxis(-90, engine::Vector3::right()) * engine::Quaternion::AngleAxis(180, engine::Vector3::forward());
  engine::Input::state().SetGyroAttitude({upright.x, upright.y, upright.z, upright.w});
  // The feed must be on before the component starts, because Start decides there whether a
  // gyroscope exists.
  engine::Input::state().SetGyroEnabled(true);
  engine::SceneObject& eye = Camera();
  harness.Step(2);
  EXPECT_TRUE(harness.Log().Contains("gyro detected"));
  EXPECT_NEAR(Yaw(eye), 180, 0.1);
  harness.AdvanceTime(1.1);
  // The raw heading of 180 less the scene's 30 gives an offset of 150, and 180 - 150 brings the
  // view back to 30. The extra 0.1 s leaves room for the frame that restores the smoothing.
  EXPECT_NEAR(gyro->_calibrationYAngle, 150, 0.1);
  EXPECT_NEAR(Yaw(eye), 30, 0.1);
  EXPECT_FLOAT_EQ(gyro->_smoothing, 1);
}

TEST_F(GyroCameraTest, WithoutAGyroscopeTheSceneOrientationStays) {
  engine::SceneObject& eye = Camera();
  harness.AdvanceTime(2);
  EXPECT_TRUE(harness.Log().Contains("No Gyro detected"));
  EXPECT_NEAR(Yaw(eye), 30, 1e-3);
  int runs = 0;
  gyro->DelayFrames(0, [&runs] { ++runs; });
  // Zero frames runs the action inside the call, before any step.
  EXPECT_EQ(runs, 1);
  gyro->DelayFrames(2, [&runs] { ++runs; });
  harness.Step();
  EXPECT_EQ(runs, 1);
  harness.Step();
  EXPECT_EQ(runs, 2);
}

}  // namespace
