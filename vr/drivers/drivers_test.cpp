/*
 * Runs the drivers against a simulated headset, or against keys and mouse once that device is
 * unloaded. Each case sets the input state, steps the harness so that components read it, then
 * checks the raised events or the rig's position. The cases go from raw controller events to whole
 * chains, such as a stick push through WalkController to RigMover. Static events link several of
 * these parts, so some cases raise or listen to them directly.
 */
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_walker.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "engine/xr/xr_system.h"
#include "vr/controls/walk_controller.h"
#include "vr/drivers/controller_teleport.h"
#include "vr/drivers/headset_controller_input.h"
#include "vr/drivers/ray_pointer_select.h"
#include "vr/drivers/rig_mover.h"
#include "vr/drivers/tracked_hand.h"
#include "vr/first_person/first_person_input.h"
#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr::Controls {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::XRButton;
using engine::XRNode;
using vr_test::ExpectNear;

// A rig at the origin with the head (main camera) and the right hand below it, the simulated headset on.
class DriverTest : public vr_test::VrTest {
 protected:
  DriverTest() {
    Floor();
    rig = &Object("Rig");
    head = &rig->CreateChild("Head");
    head->tag = engine::Camera::kMainCameraTag;
    head->AddComponent<engine::Camera>();
    hand = &rig->CreateChild("RightHand");
    hand->AddComponent<TrackedHand>();
    input = &hand->AddComponent<HeadsetControllerInput>();
    engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
    engine::XRSettings::SetEnabled(true);
    harness.Step();
    Headset().SetHeadPose({{0, 1.6f, 0}, Quaternion::identity()});
  }
  // The result is dereferenced unchecked, so call this only while the simulated headset is the
  // loaded device. The cases that load kNone do not use it after that.
  engine::SimulatedHeadset& Headset() { return *engine::XRSystem::Current().Device<engine::SimulatedHeadset>(); }

  engine::SceneObject* rig = nullptr;
  engine::SceneObject* head = nullptr;
  engine::SceneObject* hand = nullptr;
  HeadsetControllerInput* input = nullptr;
};

TEST_F(DriverTest, TheControllerDriverRaisesEachEventOncePerPressPushOrTouch) {
  std::vector<std::string> events;
  auto note = [&events](std::string name) { return [&events, name]() { events.push_back(name); }; };
  auto noteValue = [&events](std::string name) {
    // Four characters are kept, and a minus sign takes one of them: 0.8 becomes "0.80" but -0.75
    // becomes "-0.7".
    return [&events, name](float v) { events.push_back(name + " " + std::to_string(v).substr(0, 4)); };
  };
  input->OnTriggerFirstPressed.AddListener(noteValue("first"));
  input->OnTriggerPressed.AddListener(noteValue("held"));
  input->OnTriggerReleased.AddListener(note("released"));
  input->OnStickUp.AddListener(note("up"));
  input->OnStickDown.AddListener(note("down"));
  input->OnStickLeft.AddListener(note("left"));
  input->OnStickRight.AddListener(note("right"));
  input->OnVerticalTouched.AddListener(noteValue("vertical"));
  input->OnHorizontalTouched.AddListener(noteValue("horizontal"));
  JoystickInputController::OnBackPressed.AddListener(note("back"));
  JoystickInputController::OnStartPressed.AddListener(note("start"));
  // Applies the input, then clears the list before stepping, so the result holds only what that
  // single frame raised. The list is returned by copy, and input stays as set for later calls.
  auto frame = [&](auto&& act) {
    act();
    events.clear();
    harness.Step();
    return events;
  };
  using List = std::vector<std::string>;
  EXPECT_EQ(frame([&] { Headset().SetTrigger(XRNode::RightHand, 0.8f); }), (List{"first 0.80", "held 0.80"}));
  // The trigger is still at 0.8 from the call before: "held" repeats every frame, "first" does
  // not.
  EXPECT_EQ(frame([] {}), (List{"held 0.80"}));
  EXPECT_EQ(frame([&] { Headset().SetTrigger(XRNode::RightHand, 0.2f); }), (List{"released"}));
  EXPECT_EQ(frame([&] { Headset().SetTrigger(XRNode::LeftHand, 1); }), List{}) << "the other hand";
  EXPECT_EQ(frame([&] { Headset().SetThumbstick(XRNode::RightHand, {0.1f, 0.9f}); }), (List{"up"}));
  EXPECT_EQ(frame([&] { Headset().SetThumbstick(XRNode::RightHand, {0.2f, 1}); }), List{}) << "still the same push";
  // Going straight from up to left counts as a new push, with no return to the centre needed. The
  // return itself, in the next check, raises nothing.
  EXPECT_EQ(frame([&] { Headset().SetThumbstick(XRNode::RightHand, {-0.9f, 0.2f}); }), (List{"left"}));
  EXPECT_EQ(frame([&] { Headset().SetThumbstick(XRNode::RightHand, {0, 0}); }), List{});
  EXPECT_EQ(frame([&] { Headset().SetThumbstick(XRNode::RightHand, {0, -0.6f}); }), (List{"down"}));
  EXPECT_EQ(frame([&] { Headset().SetThumbstick(XRNode::RightHand, {0.7f, 0}); }), (List{"right"}));
  EXPECT_EQ(frame([&] { Headset().SetTouchpad(XRNode::RightHand, {0.25f, -0.75f}, true); }),
            (List{"vertical -0.7", "horizontal 0.25"}));
  EXPECT_EQ(frame([] {}), List{}) << "one per touch";
  EXPECT_EQ(frame([&] { Headset().SetButton(XRNode::RightHand, XRButton::Back, true); }), (List{"back"}));
  // The Back button is still down here, yet only "start" is raised, so a button reports its press
  // and not its hold.
  EXPECT_EQ(frame([&] { Headset().SetButton(XRNode::RightHand, XRButton::Menu, true); }), (List{"start"}));
}

TEST_F(DriverTest, WithoutAHeadsetKeysAndMouseStandIn) {
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kNone);
  harness.Step();
  int ups = 0, firsts = 0;
  input->OnStickUp.AddListener([&ups] { ++ups; });
  input->OnTriggerFirstPressed.AddListener([&firsts](float) { ++firsts; });
  engine::Input::state().PressKey(engine::KeyCode::W);
  engine::Input::state().PressPointer(0);
  // Key and mouse button stay down for three frames, so a count of one shows that holding does not
  // repeat the event.
  harness.Step(3);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(firsts, 1);
}

TEST_F(DriverTest, StickPushesWalkTheRigAlongTheHeading) {
  WalkController& walk = rig->AddComponent<WalkController>();
  // Set before the next frame, in which the walk control starts and subscribes to its driver.
  walk.inputController = input;
  rig->AddComponent<RigMover>();
  Headset().SetHeadPose({{0, 1.6f, 0}, Quaternion::Euler(20, 90, 0)});  // looking down a little, to +X
  harness.Step();
  Headset().SetThumbstick(XRNode::RightHand, {0, 1});
  harness.Step();
  // The full step of 4 lies along +X although the head is pitched by 20 degrees, so pitch is left
  // out of the heading. Stepping along the pitched view would give only 4 * cos(20) = 3.76 in x.
  ExpectNear(rig->transform().position(), {4, 0, 0});
  Headset().SetThumbstick(XRNode::RightHand, {0, 0});
  harness.Step();
  Headset().SetThumbstick(XRNode::RightHand, {-1, 0});
  harness.Step();
  ExpectNear(rig->transform().position(), {4, 0, 4});  // left of +X is +Z
  Headset().SetThumbstick(XRNode::RightHand, {0, 0});
  harness.Step();
  Headset().SetTouchpad(XRNode::RightHand, {0, -0.9f}, true);
  harness.Step();
  // The touch at -0.9 is past the 0.5 threshold and steps back by 4 along the same heading, taking
  // x from 4 to 0.
  ExpectNear(rig->transform().position(), {0, 0, 4}, 1e-3f);
}

TEST_F(DriverTest, TheTeleportDriverAimsWhileTheButtonIsHeldAndLandsTheRigOnRelease) {
  engine::SceneObject& pointer = hand->CreateChild("Pointer");
  pointer.AddComponent<engine::LineRenderer>();
  pointer.CreateChild("End");
  ControllerTeleport& teleport = pointer.AddComponent<ControllerTeleport>();
  teleport.rayTransform = hand;
  rig->AddComponent<RigMover>();
  int starts = 0;
  TeleportController::OnStartTeleport.AddListener([&starts] { ++starts; });
  // Held at 1.5 high, pointing 45 degrees down ahead: the floor hit is 1.5 ahead.
  Headset().SetControllerPose(XRNode::RightHand, engine::Pose{{0, 1.5f, 0}, Quaternion::Euler(45, 0, 0)});
  harness.Step();

  Headset().SetButton(XRNode::RightHand, XRButton::Primary, true);
  // Two held frames but one start: OnStartTeleport is raised only on the change from not aiming to
  // aiming.
  harness.Step(2);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(teleport.IsAiming());
  EXPECT_TRUE(teleport.IsLineShown());
  Headset().SetButton(XRNode::RightHand, XRButton::Primary, false);
  harness.Step();
  // The landing at z = 1.5 reaches the rig through OnTeleport, which RigMover hears; the teleport
  // driver does not move it.
  ExpectNear(rig->transform().position(), {0, 0, 1.5f}, 1e-3f);
  EXPECT_FALSE(teleport.IsLineShown());

  // Locked in place: no aim, no landing, and an aim under way is dropped.
  Headset().SetButton(XRNode::RightHand, XRButton::Primary, true);
  harness.Step();
  // The button is still down here, so the aim ends because of the switch and not because of a
  // release.
  TeleportController::SetDisabled(true);
  harness.Step();
  EXPECT_FALSE(teleport.IsAiming());
  EXPECT_FALSE(teleport.IsLineShown());
  Headset().SetButton(XRNode::RightHand, XRButton::Primary, false);
  harness.Step();
  ExpectNear(rig->transform().position(), {0, 0, 1.5f}, 1e-3f);
  // The second start is the aim begun just before the lock; the locked frames add none.
  EXPECT_EQ(starts, 2);
}

TEST_F(DriverTest, PointerSelectionWaitsOutATeleportAim) {
  engine::SceneObject& target = Box("Target", {0, 1.5f, 3}, {1, 1, 1});
  target.layer = 8;
  RayPointerSelect& select = hand->AddComponent<RayPointerSelect>();
  select.inputController = input;
  // Layers are bit masks: 1 << 8 selects the target's layer 8.
  select.layers = {1 << 8};
  std::vector<std::string> selected;
  PointerSelectController::Selected.AddListener([&selected](engine::Transform& t) { selected.push_back(t.sceneObject().name()); });
  // Level at the target's height and facing +Z, the ray meets the front face of the box at z =
  // 2.5.
  Headset().SetControllerPose(XRNode::RightHand, engine::Pose{{0, 1.5f, 0}, Quaternion::identity()});
  harness.Step();
  // Press and release get a frame each, so that the next click is again a fresh press.
  auto click = [&] {
    Headset().SetTrigger(XRNode::RightHand, 1);
    harness.Step();
    Headset().SetTrigger(XRNode::RightHand, 0);
    harness.Step();
  };
  click();
  EXPECT_EQ(selected, std::vector<std::string>{"Target"});
  // No teleport driver is in the scene; raising the static event by itself is enough to pause
  // selection.
  TeleportController::OnStartTeleport.Invoke();
  click();
  EXPECT_EQ(selected.size(), 1u) << "paused while aiming";
  // Raises OnTeleport, which ends the pause just as a normal landing would.
  TeleportController::ForceTeleport({0, 0, 0}, {});
  click();
  EXPECT_EQ(selected.size(), 2u);
  // The pointer still meets the same box, but its layer 8 is not in the mask 1 << 9.
  select.layers = {1 << 9};
  click();
  EXPECT_EQ(selected.size(), 2u) << "a layer outside the masks is not selected";
}

TEST_F(DriverTest, TheFirstPersonWalkerWalksOnKeysAndStopsWhenTheyAreLetGo) {
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kNone);
  engine::SceneObject& player = Object("Player", {0, 1, 0});
  player.AddComponent<engine::CharacterController>();
  auto& walker = player.AddComponent<engine::FirstPersonWalker>();
  auto& keys = player.AddComponent<FirstPerson::FirstPersonInput>();
  keys.walker = &walker;
  harness.Step(10);
  // Taken after ten frames without input, so that the distance below counts only movement made
  // with the key down.
  const Vector3 start = player.transform().position();
  engine::Input::state().PressKey(engine::KeyCode::W);
  harness.AdvanceTime(1);
  EXPECT_TRUE(walker.IsWalking());
  // One second of walking should cover about walkSpeed units; the 0.2 leaves room for frame
  // timing.
  EXPECT_NEAR(player.transform().position().z - start.z, walker.walkSpeed, 0.2f);
  engine::Input::state().ReleaseKey(engine::KeyCode::W);
  harness.Step(2);
  EXPECT_FALSE(walker.IsWalking());
}

}  // namespace
}  // namespace KestrionCommons::Vr::Controls
