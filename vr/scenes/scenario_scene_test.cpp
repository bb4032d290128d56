/*
 * Checks carrying a crate to its place, and dropping it elsewhere, in the demo scene with a
 * simulated headset. The fixture's constructor loads the scene and switches the headset on; the
 * tests then turn the head, click the trigger and let time pass before they read positions. Each
 * change of input is followed by a Step, because the scene reacts to it only when it is stepped.
 */
#include <string>

#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "engine/xr/xr_system.h"
#include "vr/controls/pointer_grab_controller.h"
#include "vr/drivers/controller_teleport.h"
#include "vr/interactables/grabbable.h"
#include "vr/testing/vr_test_world.h"
#include "vr/vr_types.h"

namespace KestrionCommons::Vr {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::XRButton;
using engine::XRNode;
using vr_test::ExpectNear;

// The demo's scenario scene, walked through with the simulated headset.
class ScenarioSceneTest : public vr_test::VrTest {
 protected:
  ScenarioSceneTest() {
    RegisterVrTypes(engine::TypeRegistry::Current());
    std::string error;
    // The result is kept in a member because a fatal ASSERT cannot be used in a constructor. Each
    // test asserts it first and so stops before touching a scene that did not load.
    loaded = engine::SceneFile::Load(std::string(VR_SCENES_DIR) + "/ScenarioDemo.json", harness.scene(), error);
    EXPECT_TRUE(loaded) << error;
    engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
    engine::XRSettings::SetEnabled(true);
    harness.Step();
  }
  // Needs the device loaded by the constructor, since the pointer is dereferenced unchecked.
  engine::SimulatedHeadset& Headset() { return *engine::XRSystem::Current().Device<engine::SimulatedHeadset>(); }
  engine::SceneObject& Find(const std::string& path) {
    for (engine::SceneObject* root : harness.scene().GetRootObjects()) {
      if (root->name() == path) return *root;
      const auto slash = path.find('/');
      if (slash != std::string::npos && root->name() == path.substr(0, slash)) {
        if (engine::Transform* found = root->transform().Find(path.substr(slash + 1))) return found->sceneObject();
      }
    }
    // The failure is not fatal: the test runs on with a new object, so that the returned reference
    // is valid.
    ADD_FAILURE() << "no " << path;
    return harness.scene().CreateObject("missing");
  }
  // Turns the head (1.6 above the rig) to look at a world point.
  void LookAt(Vector3 point) {
    const Vector3 eye = Find("PlayerRig").transform().position() + Vector3{0, 1.6f, 0};
    Headset().SetHeadPose({{0, 1.6f, 0}, Quaternion::LookRotation(point - eye)});
    harness.Step();
  }
  // Works as a toggle on the grab: one click takes the crate, the next lets it go. The trigger
  // needs a step while down and another once up, or the next click would not start from a released
  // trigger.
  void Click() {
    Headset().SetTrigger(XRNode::RightHand, 1);
    harness.Step();
    Headset().SetTrigger(XRNode::RightHand, 0);
    harness.Step();
  }

  bool loaded = false;
};

TEST_F(ScenarioSceneTest, TeleportToTheTablePickUpTheCrateAndPutItInItsPlace) {
  ASSERT_TRUE(loaded);
  engine::SceneObject& rig = Find("PlayerRig");
  engine::SceneObject& marker = Find("PlayerRig/RightHand/Pointer/End");
  engine::SceneObject& crate = Find("Crate");
  engine::SceneObject& place = Find("CrateTarget");
  auto& grabbable = *crate.GetComponent<Interactables::Grabbable>();
  // "Grab" is found by a bare name, which matches root objects only. That works because the
  // constructor's Step has already let the control detach itself.
  auto& grab = *Find("Grab").GetComponent<Controls::PointerGrabController>();
  EXPECT_EQ(grab.sceneObject().transform().parent(), nullptr) << "the grab control detached itself";
  EXPECT_FALSE(marker.activeSelf()) << "not aiming";

  // Aim 22 degrees down from 1.5 up: the floor hit 3.7 ahead snaps onto the table's point at 4.
  Headset().SetHeadPose({{0, 1.6f, 0}, Quaternion::identity()});
  Headset().SetControllerPose(XRNode::RightHand, engine::Pose{{0, 1.5f, 0}, Quaternion::Euler(22, 0, 0)});
  Headset().SetButton(XRNode::RightHand, XRButton::Primary, true);
  harness.Step(3);
  EXPECT_TRUE(marker.activeSelf());
  ExpectNear(marker.transform().position(), {0, 0, 4}, 1e-3f);
  // The rig moves on release, not while aiming, so the marker is checked before this line and the
  // rig after it.
  Headset().SetButton(XRNode::RightHand, XRButton::Primary, false);
  harness.Step();
  ExpectNear(rig.transform().position(), {0, 0, 4}, 1e-3f);
  EXPECT_FALSE(marker.activeSelf());

  // Look at the crate and click: it comes to the hand, one unit in front of the eyes.
  const Vector3 start = crate.transform().position();
  LookAt(start);
  Click();
  ASSERT_TRUE(grab.Grabbing());
  EXPECT_EQ(grabbable.Hand(), &Find("Grab/Hand"));
  EXPECT_TRUE(place.activeSelf()) << "the place shows while the crate is carried";

  // Turn to its place: the hand comes within the snap radius and the crate settles there.
  LookAt(place.transform().position());
  // The crate moves over time, so its position is read only after two seconds.
  harness.AdvanceTime(2);
  EXPECT_TRUE(grabbable.Solved());
  ExpectNear(crate.transform().position(), place.transform().position(), 1e-3f);
  EXPECT_EQ(crate.transform().rotation(), place.transform().rotation());
  EXPECT_FALSE(place.activeSelf());

  // Click again to let go, then look away: the crate stays in its place.
  Click();
  EXPECT_FALSE(grab.Grabbing());
  EXPECT_EQ(grabbable.Hand(), nullptr);
  // Seen from the eye at {0, 1.6, 4} this point lies along x, so a crate still tied to the hand
  // would be drawn away from its place.
  LookAt({4, 1, 4});
  harness.AdvanceTime(2);
  ExpectNear(crate.transform().position(), place.transform().position(), 1e-3f);
  EXPECT_TRUE(grabbable.Solved());
}

TEST_F(ScenarioSceneTest, ACrateDroppedAwayFromItsPlaceGoesBackToWhereItStood) {
  ASSERT_TRUE(loaded);
  engine::SceneObject& crate = Find("Crate");
  const Vector3 start = crate.transform().position();
  // Puts the rig straight where the other test teleports to, so this test does not depend on
  // teleporting.
  Find("PlayerRig").transform().SetPosition({0, 0, 4});
  LookAt(start);
  Click();
  ASSERT_TRUE(Find("Grab").GetComponent<Controls::PointerGrabController>()->Grabbing());
  // The view runs level from {0, 1.6, 4} along {3, 0, 2}. One unit ahead, the hand is near {0.83,
  // 1.6, 4.55} when the crate is let go.
  LookAt({3, 1.6f, 6});
  harness.AdvanceTime(1);
  Click();
  harness.AdvanceTime(2);
  ExpectNear(crate.transform().position(), start, 1e-3f);
  EXPECT_FALSE(crate.GetComponent<Interactables::Grabbable>()->Solved());
}

}  // namespace
}  // namespace KestrionCommons::Vr
