/*
 * Drives taps against a small scene built in code: a robot loaded from a model file and a plain
 * crate. Each test either steps the engine with simulated pointer input or calls the ray directly,
 * then reads the outcome from the controller, the clip list of the selection and the model's
 * animator. World points are turned into screen points through the scene's own camera, so a test
 * names the spot it wants to hit and no pixel positions are written down.
 */
#include "playback/device/scene_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/models/model_loader.h"
#include "engine/models/model_test_support.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/screen.h"
#include "engine/world/animator.h"
#include "engine/world/camera.h"
#include "playback/device/bundle_selected_controller.h"
#include "testing/engine_harness.h"

namespace {

// A camera 10 in front of a robot loaded from a model file: its "collider" box spans the body (a unit box
// at the origin) and the arm (one at x = 1.5), whose part colliders are the model's meshes. A crate stands
// far behind, above the line of sight.
class SceneControllerTest : public ::testing::Test {
 protected:
  // The selectable objects exist before the controller gets its list of them. The closing step
  // runs one frame, so the test bodies find a scene whose components have started.
  SceneControllerTest() {
    engine::Screen::SetResolution(800, 600);
    engine::SceneObject& eye = harness.scene().CreateObject("Eye");
    eye.tag = engine::Camera::kMainCameraTag;
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<engine::Camera>();
    // The box is 3 wide around x = 0.75, so it reaches from -0.75 to 2.25. That covers the body
    // (-0.5 to 0.5) and the arm (1 to 2).
    robot = Selectable("Robot", {0, 0, 0}, {0.75f, 0, 0}, {3, 2, 2});
    crate = Selectable("Crate", {0, 2.25f, 20}, {0, 0, 0}, {1, 1, 1});
    std::string error;
    const auto folder = harness.dataFolder() / "bundle";
    EXPECT_TRUE(engine::LoadModel(model_test::WriteModel(folder, "robot", false), folder, *robot, model, error)) << error;
    engine::SceneObject& logic = harness.scene().CreateObject("Logic");
    selection = &logic.AddComponent<BundleSelectedController>();
    controller = &logic.AddComponent<SceneController>();
    controller->objectsInScene = {engine::Ref<engine::SceneObject>(robot), engine::Ref<engine::SceneObject>(crate)};
    harness.Step();
  }
  engine::SceneObject* Selectable(const std::string& name, engine::Vector3 at, engine::Vector3 boxAt, engine::Vector3 size) {
    engine::SceneObject& object = harness.scene().CreateObject(name);
    object.transform().SetPosition(at);
    engine::SceneObject& box = object.CreateChild("collider");
    box.AddComponent<engine::BoxCollider>().size = size;
    box.transform().SetLocalPosition(boxAt);
    return &object;
  }
  // Drops the depth, since a tap only has a place on the screen.
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Searches depth first, starting with the given object itself, and gives the first match or
  // null.
  static engine::SceneObject* Find(engine::SceneObject& from, const std::string& name) {
    if (from.name() == name) return &from;
    for (engine::SceneObject* child : from.transform().children()) {
      if (engine::SceneObject* found = Find(*child, name)) return found;
    }
    return nullptr;
  }
  // Needs an Animator on the model's root object itself; it is not looked for in children.
  std::string Playing() { return model.root->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name; }

  testing_support::EngineHarness harness;
  engine::Camera* camera = nullptr;
  engine::SceneObject* robot = nullptr;
  engine::SceneObject* crate = nullptr;
  engine::LoadedModel model;
  BundleSelectedController* selection = nullptr;
  SceneController* controller = nullptr;
};

TEST_F(SceneControllerTest, ATapOnAPartSelectsItsObjectAndPlaysTheClipNamedLikeThePart) {
  EXPECT_EQ(controller->ObjectSelected(), nullptr);
  engine::InputState& input = engine::Input::state();
  // Pressing only changes the input state. The selection is expected after the next step, when the
  // components' updates have run.
  input.MovePointer(ScreenOf({1.5f, 0, 0}));
  input.PressPointer(0);
  harness.Step();
  EXPECT_EQ(controller->ObjectSelected(), robot);
  EXPECT_EQ(selection->Animations(), (std::vector<std::string>{"Arm", "Jump"}));
  EXPECT_EQ(Playing(), "Arm");
  input.ReleasePointer(0);
  harness.AdvanceTime(0.5);
  engine::SceneObject* arm = Find(*model.root, "Arm");
  ASSERT_NE(arm, nullptr);
  // Checks that the clip really moves the part: half a second in, the arm has turned more than 45
  // degrees about z.
  EXPECT_GT(arm->transform().localEulerAngles().z, 45);

  // The body is a part too, but no clip is named after it.
  controller->RayDetection(ScreenOf({0, 0, 0}));
  EXPECT_EQ(Playing(), "Arm");
}

TEST_F(SceneControllerTest, TheLastColliderHitChoosesAndEmptySpaceDeselects) {
  // Through (0, 0.75, 0) the ray passes above the robot's arm and body, through its box and then the crate's.
  controller->RayDetection(ScreenOf({0, 0.75f, 0}));
  // The ray climbs 0.075 per unit of depth from the camera at z = -10. At the crate's front face,
  // z = 19.5, it is at y = 2.21, inside the crate's 1.75 to 2.75.
  EXPECT_EQ(controller->ObjectSelected(), crate);
  controller->RayDetection(ScreenOf({-5, 5, 0}));
  EXPECT_EQ(controller->ObjectSelected(), nullptr);
  EXPECT_TRUE(selection->Animations().empty());
}

TEST_F(SceneControllerTest, ReservedAndRepeatedClipsAreNotOffered) {
  auto clips = std::make_shared<engine::AnimatorController>();
  // "walk" and "IDLE" must be left out despite their different letter case, and the second "Jump"
  // must not show up again. The rest keeps its order.
  for (const char* name : {"walk", "Jump", "Jump", "IDLE", "Spin"}) {
    engine::AnimationClip clip;
    clip.name = name;
    clips->clips.push_back(clip);
  }
  engine::SceneObject& toy = harness.scene().CreateObject("Toy");
  // The animator sits on a child, so the selection has to look below the object it is given.
  toy.CreateChild("Rig").AddComponent<engine::Animator>().SetRuntimeAnimatorController(clips);
  selection->SetSelected(&toy);
  EXPECT_EQ(selection->Animations(), (std::vector<std::string>{"Jump", "Spin"}));
  // An object without an animator keeps the clips of the last one.
  selection->SetSelected(crate);
  EXPECT_EQ(selection->Animations(), (std::vector<std::string>{"Jump", "Spin"}));
  EXPECT_EQ(selection->currentSelected.Get(), crate);
}

TEST_F(SceneControllerTest, ASecondControllerRemovesItself) {
  engine::SceneObject& again = harness.scene().CreateObject("Again");
  again.AddComponent<SceneController>();
  // The reference is taken while the object is alive. It reads as null once the object is
  // destroyed, which a plain pointer could not show.
  engine::Ref<engine::SceneObject> second(&again);
  harness.Step();
  EXPECT_EQ(SceneController::Instance(), controller);
  EXPECT_EQ(second.Get(), nullptr);
}

}  // namespace
