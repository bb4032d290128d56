/*
 * Tests the simulated headset over whole frames: input or setter calls change it, harness.Step()
 * runs the frame that polls it, and the checks read XRDevice or the main camera's transform. The
 * fixture loads the device with XR on before each test. Its rig is raised and turned, so a mix-up
 * of tracking space and world space shows in the numbers. The last test puts the phone viewer in
 * the headset's place.
 */
#include "engine/xr/simulated_headset.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/world/camera.h"
#include "engine/xr/xr_device.h"
#include "engine/xr/xr_settings.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// Allows a thousandth per axis for the rounding that rotations bring.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A rig one metre up and turned to face +X, its camera tagged as the main one, and the simulated headset
// loaded with XR on.
class SimulatedHeadsetTest : public ::testing::Test {
 protected:
  SimulatedHeadsetTest() {
    rig.transform().SetPosition({0, 1, 0});
    rig.transform().SetEulerAngles({0, 90, 0});
    head.tag = Camera::kMainCameraTag;
    // The load takes effect only in the Step below, and enabling ahead of it is remembered, so
    // each test starts with the headset already polled once.
    XRSettings::LoadDeviceByName(XRSettings::kSimulatedHeadset);
    XRSettings::SetEnabled(true);
    harness.Step();
  }
  SimulatedHeadset& Headset() { return *XRSystem::Current().Device<SimulatedHeadset>(); }
  InputState& In() { return Input::state(); }

  // Declared first because members are initialised in order and the references below come from its
  // scene.
  testing_support::EngineHarness harness;
  SceneObject& rig = harness.scene().CreateObject("Rig");
  SceneObject& head = rig.CreateChild("Head");
  Camera& camera = head.AddComponent<Camera>();
};

TEST_F(SimulatedHeadsetTest, TheMouseTurnsTheHeadAndTheCameraFollowsItInTheRig) {
  In().MovePointer({100, 100});
  harness.Step();
  In().MovePointer({150, 100});
  harness.Step();
  EXPECT_EQ(XRDevice::GetNodePose(XRNode::Head).rotation, Quaternion::identity()) << "moving without the right button only points";
  // Pressed without moving: the 50 pixels moved before must not turn the head now.
  In().PressPointer(1);
  harness.Step();
  In().MovePointer({200, 100});  // 50 pixels right: 10 degrees of yaw
  harness.Step();
  In().MovePointer({200, 150});  // 50 pixels up: 10 degrees of pitch up
  harness.Step();
  EXPECT_EQ(XRDevice::GetNodePose(XRNode::Head).rotation, Quaternion::Euler(-10, 10, 0));
  EXPECT_EQ(head.transform().localRotation(), Quaternion::Euler(-10, 10, 0)) << "the head pose is the camera's local pose";
  // The rig's 90 degrees of yaw and the head's 10 add up to 100, while the pitch stays -10.
  EXPECT_EQ(head.transform().rotation(), Quaternion::Euler(-10, 100, 0)) << "turned with the rig";
  ExpectNear(head.transform().position(), {0, 1, 0});

  // The controllers are held below the head, turned with it, and reach the world through the rig.
  Headset().SetHeadPose({{0, 0, 0}, Quaternion::identity()});
  harness.Step();
  ExpectNear(XRDevice::GetNodePose(XRNode::RightHand).position, {0.2f, -0.3f, 0.4f});
  // A yaw of 90 takes (x, y, z) to (z, y, -x), so (0.2, -0.3, 0.4) becomes (0.4, -0.3, -0.2), and
  // the rig's height of 1 lifts y to 0.7.
  std::optional<Pose> right = XRDevice::GetNodeWorldPose(XRNode::RightHand);
  ASSERT_TRUE(right.has_value());
  ExpectNear(right->position, {0.4f, 0.7f, -0.2f});  // yawed 90: forward is +X, right is -Z
  ExpectNear(right->rotation * Vector3::forward(), {1, 0, 0});

  // A lost hand must give no world pose at all, not one at the rig's origin.
  Headset().SetControllerTracked(XRNode::LeftHand, false);
  harness.Step();
  EXPECT_FALSE(XRDevice::GetNodeWorldPose(XRNode::LeftHand).has_value());
}

TEST_F(SimulatedHeadsetTest, KeysWorkTheRightControllerAndWithShiftTheLeftOne) {
  // Pointer button 0 is the trigger. With Shift up, this and the three keys all go to the right
  // hand.
  In().PressPointer(0);
  In().PressKey(KeyCode::W);
  In().PressKey(KeyCode::E);
  In().PressKey(KeyCode::LeftArrow);
  harness.Step();
  const XRControllerState& right = XRDevice::GetController(XRNode::RightHand);
  EXPECT_FLOAT_EQ(right.trigger, 1);
  EXPECT_TRUE(XRDevice::GetButtonDown(XRNode::RightHand, XRButton::Trigger));
  EXPECT_TRUE(right.IsPressed(XRButton::Primary));
  EXPECT_FALSE(right.IsPressed(XRButton::Secondary));
  EXPECT_EQ(right.thumbstick, (Vector2{0, 1}));
  EXPECT_TRUE(right.touchpadTouched);
  EXPECT_EQ(right.touchpad, (Vector2{-1, 0}));
  EXPECT_FLOAT_EQ(XRDevice::GetController(XRNode::LeftHand).trigger, 0);
  // Nothing was released, so the trigger is down in both this frame and the last, which is no new
  // press.
  harness.Step();
  EXPECT_FALSE(XRDevice::GetButtonDown(XRNode::RightHand, XRButton::Trigger)) << "only in the frame it went down";

  // Shift moves everything held to the left hand. The right trigger falls from 1 to 0 and reports
  // a release, though the mouse button is still down.
  In().PressKey(KeyCode::LeftShift);
  harness.Step();
  EXPECT_TRUE(XRDevice::GetButtonUp(XRNode::RightHand, XRButton::Trigger));
  EXPECT_TRUE(XRDevice::GetController(XRNode::LeftHand).IsPressed(XRButton::Trigger));
  EXPECT_EQ(XRDevice::GetController(XRNode::LeftHand).thumbstick, (Vector2{0, 1}));
}

TEST_F(SimulatedHeadsetTest, WhatATestSetsAndWhatTheKeysPressAddUp) {
  // 0.3 and 0.7 lie on either side of the half-way point where an analog control counts as
  // pressed.
  Headset().SetTrigger(XRNode::RightHand, 0.3f);
  Headset().SetGrip(XRNode::LeftHand, 0.7f);
  Headset().SetButton(XRNode::LeftHand, XRButton::Menu, true);
  Headset().SetThumbstick(XRNode::RightHand, {0.5f, -2});
  harness.Step();
  const XRControllerState& right = XRDevice::GetController(XRNode::RightHand);
  EXPECT_FLOAT_EQ(right.trigger, 0.3f);
  EXPECT_FALSE(right.IsPressed(XRButton::Trigger)) << "below half way";
  EXPECT_EQ(right.thumbstick, (Vector2{0.5f, -1})) << "clamped";
  EXPECT_TRUE(XRDevice::GetController(XRNode::LeftHand).IsPressed(XRButton::Grip));
  EXPECT_TRUE(XRDevice::GetButtonDown(XRNode::LeftHand, XRButton::Menu));
  // The mouse button's 1 beats the set 0.3. D gives {1, 0}, which replaces the set {0.5, -1}
  // whole, so its y goes too.
  In().PressPointer(0);
  In().PressKey(KeyCode::D);
  harness.Step();
  EXPECT_FLOAT_EQ(XRDevice::GetController(XRNode::RightHand).trigger, 1);
  EXPECT_EQ(XRDevice::GetController(XRNode::RightHand).thumbstick, (Vector2{1, 0})) << "a key's axis wins over the set one";
}

TEST_F(SimulatedHeadsetTest, TheCameraFollowsTheHeadOnlyWhileXRIsOnAndItRendersToAnEye) {
  Headset().SetHeadPose({{0, 0.6f, 0}, Quaternion::Euler(0, 30, 0)});
  harness.Step();
  ExpectNear(head.transform().localPosition(), {0, 0.6f, 0});
  XRSettings::SetEnabled(false);
  // The headset moves while XR is off, but the camera keeps the 0.6 it was last given.
  Headset().SetHeadPose({{0, 0.2f, 0}, Quaternion::identity()});
  harness.Step();
  ExpectNear(head.transform().localPosition(), {0, 0.6f, 0});
  XRSettings::SetEnabled(true);
  // XR is on again, yet a camera that renders to no eye is not moved.
  camera.stereoTargetEye = StereoTargetEyeMask::None;
  harness.Step();
  ExpectNear(head.transform().localPosition(), {0, 0.6f, 0});
  // Now the camera takes up the 0.2 set earlier, which the headset has held all along.
  camera.stereoTargetEye = StereoTargetEyeMask::Left;
  harness.Step();
  ExpectNear(head.transform().localPosition(), {0, 0.2f, 0});
}

TEST_F(SimulatedHeadsetTest, ThePhoneViewerTurnsTheHeadWithTheGyroscope) {
  XRSettings::LoadDeviceByName(XRSettings::kPhoneViewer);
  harness.Step();
  ExpectNear(head.transform().forward(), {1, 0, 0});  // without the gyroscope the head looks ahead
  // The phone viewer does not override controller(), so this is the base driver's untracked
  // default.
  EXPECT_FALSE(XRDevice::GetController(XRNode::RightHand).tracked);
  In().SetGyroEnabled(true);
  In().SetGyroAttitude({0, 0, 0, 1});  // the phone lying flat, screen up
  harness.Step();
  // With an identity attitude only the fixed conversion is left: the half turn about z keeps
  // forward in place and the 90 degrees of pitch point it down. The rig's yaw cannot change a
  // vertical direction.
  ExpectNear(head.transform().forward(), {0, -1, 0});
}

}  // namespace
}  // namespace engine
