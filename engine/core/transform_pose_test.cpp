/*
 * Checks how world position, rotation and scale follow from local values through a chain of
 * parents, and how world-space calls write back to the local ones. Most cases pose the fixture's
 * parent and child by hand, then compare the results with numbers worked out on paper. They fix
 * the conventions too: forward is +Z, a positive yaw turns it towards +X, and a positive pitch
 * tips it down. The last cases load poses, tags and layer names from scene text and test the layer
 * masks those names feed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "engine/data/fields_copy.h"
#include "engine/data/scene_file.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// Compares component by component, so angles must match as numbers: 315 and -45 count as
// different.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformPoseTest : public ::testing::Test {
 protected:
  // Declared first because members initialise in order and both references below come from its
  // scene.
  testing_support::EngineHarness harness;
  SceneObject& parent = harness.scene().CreateObject("Parent");
  SceneObject& child = parent.CreateChild("Child");
};

TEST_F(TransformPoseTest, WorldPoseGoesThroughTheParents) {
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // (0,0,1) scaled to (0,0,2), yawed right to (2,0,0), moved to (12,0,0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  // A direction takes the parent's yaw but not its scale, so it keeps length 1.
  ExpectNear(child.transform().forward(), {1, 0, 0});
  // The parent's scale doubles (0,1,0) to (0,2,0), the yaw leaves Y alone, and the child's
  // position adds (12,0,0).
  ExpectNear(child.transform().TransformPoint({0, 1, 0}), {12, 2, 0});
  ExpectNear(child.transform().InverseTransformPoint({12, 2, 0}), {0, 1, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  // A change above reaches a pose that was already computed.
  parent.transform().SetLocalPosition({0, 5, 0});
  // The child's turned and scaled offset (2,0,0) is unchanged; only the parent's position differs.
  ExpectNear(child.transform().position(), {2, 5, 0});
  // Setting a world position solves for the local one: the origin is (0,-5,0) from the parent, and
  // halving by its scale gives -2.5.
  child.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().localPosition(), {0, -2.5f, 0});
}

TEST_F(TransformPoseTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  SceneObject& mover = harness.scene().CreateObject("Mover");
  mover.transform().SetLocalPosition({1, 2, 3});
  mover.transform().SetLocalEulerAngles({0, 45, 0});
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});

  // With one argument the world pose is kept and the local values are worked out again.
  mover.transform().SetParent(&parent.transform());
  ExpectNear(mover.transform().position(), {1, 2, 3});
  ExpectNear(mover.transform().eulerAngles(), {0, 45, 0});
  // A world scale of 1 under a parent of scale 2 means the local scale became 0.5.
  ExpectNear(mover.transform().lossyScale(), {1, 1, 1});
  // (0,2,3) from the parent, turned back by -90 and halved: (-1.5, 1, 0).
  ExpectNear(mover.transform().localPosition(), {-1.5f, 1, 0});
  // 45 less the parent's 90 is -45, which is reported as 315.
  ExpectNear(mover.transform().localEulerAngles(), {0, 315, 0});

  SceneObject& keeper = harness.scene().CreateObject("Keeper");
  keeper.transform().SetLocalPosition({0, 0, 1});
  // Passing false keeps the local values, so the object jumps in the world: (0,0,1) doubles to
  // (0,0,2), yaws to (2,0,0) and moves by (1,0,0).
  keeper.transform().SetParent(&parent.transform(), false);
  ExpectNear(keeper.transform().localPosition(), {0, 0, 1});
  ExpectNear(keeper.transform().position(), {3, 0, 0});
}

TEST_F(TransformPoseTest, RotateAboutOwnAndWorldAxes) {
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  child.transform().Rotate({90, 0, 0}, Space::Self);
  // Pitching about its own right axis, which the parent turned to world -Z: forward points down.
  ExpectNear(child.transform().forward(), {0, -1, 0});
  SceneObject& free = harness.scene().CreateObject("Free");
  free.transform().SetLocalEulerAngles({0, 90, 0});
  free.transform().Rotate({90, 0, 0}, Space::World);
  // About the world's right axis: the forward (now +X) lies on that axis and stays.
  ExpectNear(free.transform().forward(), {1, 0, 0});
  // Up does not lie on the axis, so the same pitch carries it from +Y to +Z.
  ExpectNear(free.transform().up(), {0, 0, 1});
}

TEST_F(TransformPoseTest, RotateAroundTurnsClockwiseSeenFromAbove) {
  SceneObject& moon = harness.scene().CreateObject("Moon");
  moon.transform().SetLocalPosition({2, 0, 0});
  moon.transform().RotateAround({1, 0, 0}, Vector3::up(), 90);
  // One unit right of the pivot goes one unit behind it; the moon turns with the orbit.
  ExpectNear(moon.transform().position(), {1, 0, -1});
  ExpectNear(moon.transform().forward(), {1, 0, 0});
}

TEST_F(TransformPoseTest, LookAtFacesTheTargetWithUpKept) {
  SceneObject& eye = harness.scene().CreateObject("Eye");
  eye.transform().SetLocalPosition({0, 1, 0});
  // The target is one down and one ahead, hence a pitch of 45.
  eye.transform().LookAt(Vector3{0, 0, 1});
  ExpectNear(eye.transform().eulerAngles(), {45, 0, 0});
  eye.transform().LookAt(Vector3{-5, 1, 0});
  ExpectNear(eye.transform().forward(), {-1, 0, 0});
  ExpectNear(eye.transform().up(), {0, 1, 0});
  // Looking at its own position changes nothing.
  eye.transform().LookAt(Vector3{0, 1, 0});
  ExpectNear(eye.transform().forward(), {-1, 0, 0});
}

TEST_F(TransformPoseTest, TemplateCopiesKeepTheLocalPose) {
  child.transform().SetLocalPosition({1, 2, 3});
  child.transform().SetLocalEulerAngles({0, 30, 0});
  parent.transform().SetLocalPosition({5, 0, 0});
  // The copy takes the local pose (1,2,3), and its parent at (5,0,0) puts it at (6,2,3).
  SceneObject& copy = Instantiate(child, &parent.transform());
  ExpectNear(copy.transform().position(), {6, 2, 3});
  ExpectNear(copy.transform().localEulerAngles(), {0, 30, 0});
}

TEST_F(TransformPoseTest, SceneFilesSetPosesLayerNamesAndTags) {
  std::string error;
  ASSERT_TRUE(SceneFile::LoadText(R"({"layers": {"8": "Grabbable"}, "objects": [
      {"name": "Rig", "position": [1, 0, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Head", "tag": "MainCamera", "position": [0, 2, 1], "scale": [2, 2, 2], "layer": 8}]},
      {"name": "Hidden", "tag": "MainCamera", "active": false}]})",
                                  "rig.scene.json", harness.scene(), error))
      << error;
  SceneObject* head = SceneObject::FindWithTag("MainCamera");
  // Fatal on failure, because the lines below dereference the pointer.
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->name(), "Head");
  // Rig's yaw turns the local (0,2,1) into (1,2,0), and its position adds (1,0,0).
  ExpectNear(head->transform().position(), {2, 2, 0});
  EXPECT_EQ(LayerMask::NameToLayer("Grabbable"), 8);
  EXPECT_TRUE(LayerMask::GetMask({"Grabbable", "UI"}).Contains(head->layer));
  // Two objects carry the tag, but the inactive one is not counted.
  EXPECT_EQ(SceneObject::FindGameObjectsWithTag("MainCamera").size(), 1u);
  EXPECT_FALSE(SceneFile::LoadText(R"({"objects": [{"name": "Bad", "position": [1, 2]}]})", "bad.scene.json",
                                   harness.scene(), error));
  EXPECT_NE(error.find("\"position\" must be [x, y, z]"), std::string::npos) << error;
  EXPECT_FALSE(SceneFile::LoadText(R"({"layers": {"2": "Mine"}, "objects": []})", "bad.scene.json", harness.scene(), error));
  // Layer names are reached through static calls, not through the scene, so the one loaded above
  // is cleared before other tests run.
  LayerMask::ResetNames();
}

TEST(LayerMaskTest, BuiltInNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  // An unknown name adds no bit, so the mask is 1 + 32 = 33.
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}).value, (1u << 0) | (1u << 5));
  EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(2));
  EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(5));
  EXPECT_FALSE(LayerMask::SetLayerName(5, "Mine"));
  // Shifting a 32-bit value by 32 is undefined in C++, so this layer has to come out as not
  // contained.
  EXPECT_FALSE(LayerMask::Of(32).Contains(32));
}

}  // namespace
}  // namespace engine
