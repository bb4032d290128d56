/*
 * Steps the gaze pointer in fixed quarter-second frames and checks when it clicks, what resets it
 * and where the cursor goes. The fixture puts a clickable button ahead of the camera and a plain
 * wall to its right; the tests turn the camera to choose what the ray meets.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/ui/graphic.h"
#include "engine/world/camera.h"
#include "foundation/behaviours/gaze_pointer.h"
#include "testing/engine_harness.h"

namespace KestrionCommons::Utils {
namespace {

class CountingButton : public GazeClickTarget {
 public:
  int clicks = 0;
  void GazeClick() override { ++clicks; }
};

class GazeTest : public ::testing::Test {
 protected:
  GazeTest() {
    engine::SceneObject& eye = harness.scene().CreateObject("Eye");
    // Camera::main() finds the camera by this tag; without one the pointer's Update returns at
    // once.
    eye.tag = engine::Camera::kMainCameraTag;
    eye.AddComponent<engine::Camera>();
    camera = &eye.transform();
    // A flat button 5 m ahead and a plain wall 5 m to the right.
    engine::SceneObject& button = harness.scene().CreateObject("Button");
    button.transform().SetPosition({0, 0, 5});
    // With no depth, the box is hit at z = 5 exactly, which is the cursor position the first test
    // expects.
    button.AddComponent<engine::BoxCollider>().size = {2, 1, 0};
    target = &button.AddComponent<CountingButton>();
    engine::SceneObject& wall = harness.scene().CreateObject("Wall");
    wall.transform().SetPosition({5, 0, 0});
    // The wall is 0.1 thick around x = 5, so the ray from the origin meets its near face at 4.95.
    wall.AddComponent<engine::BoxCollider>().size = {0.1f, 4, 4};
    engine::SceneObject& cursor = harness.scene().CreateObject("Cursor");
    fillImage = &cursor.AddComponent<engine::Image>();
    pointer = &harness.scene().CreateObject("Gaze").AddComponent<GazePointer>();
    pointer->canvas = engine::Ref<engine::SceneObject>(cursor);
    pointer->fillImg = engine::Ref<engine::Image>(fillImage);
    pointer->CanvasGazed.AddListener([this] { ++gazed; });
  }
  // Frames of a quarter second add up exactly.
  void Frames(int n) { harness.Step(n, 0.25); }

  testing_support::EngineHarness harness;
  engine::Transform* camera = nullptr;
  CountingButton* target = nullptr;
  engine::Image* fillImage = nullptr;
  GazePointer* pointer = nullptr;
  int gazed = 0;
};

// Timer is 1.5 after six frames, a full fill but no click; the seventh makes it 1.75, clicks and
// resets it. Three more frames give 0.75 of 1.5, a fill of 0.5, and the fourth after those passes
// 1.5 again for the second click.
TEST_F(GazeTest, ClicksInTheFrameTheGazeFirstExceedsItsTimeAndAgainAfterIt) {
  EXPECT_EQ(GazePointer::Instance.Get(), pointer);
  Frames(6);  // 1.5 s: not yet more than MaxTime
  EXPECT_EQ(target->clicks, 0);
  EXPECT_FLOAT_EQ(fillImage->fillAmount(), 1);
  Frames(1);
  EXPECT_EQ(target->clicks, 1);
  EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0) << "the fill drops at the click";
  Frames(3);
  EXPECT_FLOAT_EQ(pointer->fill, 0.5f);
  Frames(4);
  EXPECT_EQ(target->clicks, 2);
  EXPECT_GE(gazed, 14);
  const engine::Vector3 cursor = pointer->canvas->transform().position();
  EXPECT_NEAR(cursor.z, 5, 1e-4) << "the cursor sits on the hit point";
}

TEST_F(GazeTest, APlainColliderOrNothingResetsTheTimer) {
  Frames(4);
  camera->SetEulerAngles({0, 90, 0});  // onto the wall
  Frames(2);
  EXPECT_EQ(pointer->Timer, 0);
  EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0);
  EXPECT_NEAR(pointer->canvas->transform().position().x, 4.95f, 1e-4);
  // Taken after the wall frames because a plain collider raises CanvasGazed too; only a miss
  // leaves the count alone.
  const int gazedOnWall = gazed;
  camera->SetEulerAngles({0, 180, 0});  // at nothing
  Frames(1);
  EXPECT_EQ(gazed, gazedOnWall);
  EXPECT_EQ(pointer->canvas->transform().position(), (engine::Vector3{999, 999, 999}));
  camera->SetEulerAngles({0, 0, 0});
  // Six frames from zero reach just 1.5 and do not click. Had the first second been kept, they
  // would have passed MaxTime.
  Frames(6);
  EXPECT_EQ(target->clicks, 0) << "the gaze started over";
}

}  // namespace
}  // namespace KestrionCommons::Utils
