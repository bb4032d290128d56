/*
 * Checks the curve drawing, the collider of a world-space UI element and the yaw-only turn inside
 * a small test world. Each test builds its own objects, and where behaviour depends on frames or
 * physics it steps the harness before looking at the result.
 */
#include <vector>

#include "engine/physics/physics.h"
#include "engine/ui/rect_transform.h"
#include "vr/testing/vr_test_world.h"
#include "vr/utils/line_renderer_utils.h"
#include "vr/utils/look_at_vr_camera_y.h"
#include "vr/utils/vr_ui_item.h"

namespace KestrionCommons::Vr::Utils {
namespace {

using engine::Quaternion;
using engine::Vector3;
using vr_test::ExpectNear;

using VrUtilsTest = vr_test::VrTest;

TEST_F(VrUtilsTest, ALineOfTwoPointsIsStraightAndThreePointsMakeTheCurve) {
  auto& line = Object("Line").AddComponent<engine::LineRenderer>();
  // An empty list returns before SetPositions, so the new renderer still has no positions.
  LineRendererUtils::RenderLine(line, {});
  EXPECT_EQ(line.positionCount(), 0);
  LineRendererUtils::RenderLine(line, {{0, 0, 0}, {0, 0, 4}});
  ASSERT_EQ(line.positionCount(), 2);
  ExpectNear(line.GetPosition(1), {0, 0, 4});
  LineRendererUtils::RenderLine(line, {{0, 0, 0}, {0, 2, 2}, {0, 0, 4}, {9, 9, 9}});
  ASSERT_EQ(line.positionCount(), 101) << "the fourth point is left out";
  ExpectNear(line.GetPosition(25), {0, 0.75f, 1});  // t = 0.25: 2 x 2 x 0.25 x 0.75 high
  // t = 0.99: 2 x 2 x 0.99 x 0.01 high, and 4 x 0.99 along z.
  ExpectNear(line.GetPosition(99), {0, 0.0396f, 3.96f});
  ExpectNear(line.GetPosition(100), {0, 0, 4});
}

TEST_F(VrUtilsTest, AWorldSpaceUiElementGetsAColliderOfItsRectangle) {
  engine::SceneObject& element = Object("Button", {0, 1, 3});
  auto& rect = element.AddComponent<engine::RectTransform>();
  // Set before VRUIItem is added, because its OnEnable reads the rectangle at that moment and does
  // not follow later changes.
  rect.SetSizeDelta({2, 0.5f});
  element.AddComponent<UI::VRUIItem>();
  auto* box = element.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  ExpectNear(box->size, {2, 0.5f, 0});
  harness.Step();
  engine::RaycastHit hit;
  // The element is centred on (0, 1), so the ray is 0.9 of 1 across and 0.2 of 0.25 up: just
  // inside.
  ASSERT_TRUE(engine::Physics::Raycast({0.9f, 1.2f, 0}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(&hit.collider->sceneObject(), &element);
  EXPECT_FALSE(engine::Physics::Raycast({1.1f, 1, 0}, {0, 0, 1}, 10)) << "outside the rectangle";
}

TEST_F(VrUtilsTest, AnObjectTurnsToTheUsersHeadingOnly) {
  engine::Camera& camera = MainCamera({0, 1.6f, 0});
  // Pitch 30 and roll 10 are there to be dropped; only the 120 may reach the panel.
  camera.transform().SetRotation(Quaternion::Euler(30, 120, 10));
  engine::SceneObject& panel = Object("Panel");
  panel.AddComponent<LookAtVrCameraY>();
  harness.Step();
  EXPECT_EQ(panel.transform().rotation(), Quaternion::Euler(0, 120, 0));
}

}  // namespace
}  // namespace KestrionCommons::Vr::Utils
