/*
 * Steps a simulated scene and checks where the billboard ends up and which way it faces, first
 * with default settings and then with the mobile app's opacity rule. The fixture supplies a tagged
 * main camera, which the billboard has to find by itself.
 */
#include "playback/device/camera_facing_billboard.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/world/camera.h"
#include "testing/engine_harness.h"

namespace {

// The main camera at height 1 looking along +z; the billboard starts at the origin.
class BillboardTest : public ::testing::Test {
 protected:
  BillboardTest() {
    engine::SceneObject& eye = harness.scene().CreateObject("Eye");
    eye.tag = engine::Camera::kMainCameraTag;
    eye.transform().SetPosition({0, 1, 0});
    eye.AddComponent<engine::Camera>();
    panel = &harness.scene().CreateObject("Panel");
    billboard = &panel->AddComponent<CameraFacingBillboard>();
  }

  testing_support::EngineHarness harness;
  engine::SceneObject* panel = nullptr;
  CameraFacingBillboard* billboard = nullptr;
};

TEST_F(BillboardTest, ItGlidesInFrontOfTheCameraAboveItAndFacesIt) {
  harness.Step();
  // The first step is spent on finding the camera, so nothing has moved yet.
  EXPECT_EQ(panel->transform().position().y, 0);
  harness.Step();
  const float firstStep = panel->transform().position().y;
  // The target height is 1 + 0.5 + 0.25 = 1.75, and one frame covers speed 2 times 1/60 s of the
  // way, about 0.058.
  EXPECT_NEAR(firstStep, 1.75f * (2.0f / 60), 1e-4);
  harness.AdvanceTime(5);
  const engine::Vector3 at = panel->transform().position();
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 1.75f, 1e-3);
  EXPECT_NEAR(at.z, 0.6f, 1e-3);
  const engine::Vector3 facing = panel->transform().forward();
  // From (0, 1.75, 0.6) the camera at (0, 1, 0) lies 0.75 down and 0.6 back, a slope of 1.25.
  EXPECT_NEAR(facing.y / facing.z, 0.75f / 0.6f, 1e-2);
  EXPECT_LT(facing.z, 0);
}

TEST_F(BillboardTest, AnOpaquePanelOfTheMobileAppStaysWhereItIs) {
  billboard->isMobileApp = true;
  panel->AddComponent<engine::CanvasGroup>();
  harness.AdvanceTime(1);
  EXPECT_EQ(panel->transform().position().z, 0);
  panel->GetComponent<engine::CanvasGroup>()->alpha = 0.5f;
  harness.AdvanceTime(1);
  // A second of gliding covers about 87 percent of the 0.6, so 0.3 leaves a wide margin.
  EXPECT_GT(panel->transform().position().z, 0.3f);
}

}  // namespace
