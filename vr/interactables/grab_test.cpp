/*
 * Runs the grab chain from the select button to the moving object, and the simpler hand-held item
 * beside it. A tap makes the pointer controller pass its hand, speed and snap radius to the
 * grabbable, which then moves itself late in each frame. Two waits shape the cases: a select
 * action counts once the timer passes 0.1 s, hence the runs of 6 frames at 1/60 s, and letting go
 * takes two actions, the second about half a second after the first.
 */
#include "vr/interactables/grabbable.h"

#include <string>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "vr/controls/pointer_grab_controller.h"
#include "vr/interactables/hand_grab_item.h"
#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr::Interactables {
namespace {

using Controls::PointerGrabController;
using engine::Quaternion;
using engine::Vector3;
using vr_test::ExpectNear;

// The camera at (0, 1.5, 0) looks along +Z; the pointer grab control (reach 4, held 1 ahead at first) hangs
// below the rig; the crate stands 3 ahead and belongs at its target, which the case places.
class GrabTest : public vr_test::VrTest {
 protected:
  GrabTest() {
    camera = &MainCamera({0, 1.5f, 0});
    engine::SceneObject& rig = Object("Rig");
    button = &Object("Select").AddComponent<FixedButton>();
    engine::SceneObject& grabObject = rig.CreateChild("Grab");
    hand = &grabObject.CreateChild("Hand");
    target = &Object("Target", {0, 1.5f, 2});
    crate = &Box("Crate", {0, 1.5f, 3}, {0.4f, 0.4f, 0.4f});
    // The body and the box's collider come before Grabbable, whose Awake looks both up once and
    // takes the crate's position at that moment as the place to return to.
    body = &crate->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    grabbable = &crate->AddComponent<Grabbable>();
    grabbable->Snap = true;
    grabbable->SnapTarget = target;
    grab = &grabObject.AddComponent<PointerGrabController>();
    grab->select = button;
    harness.Step(6);  // the select timer passes 0.1 s
  }
  // One select action: pressed for one frame.
  void Tap() {
    button->Pressed = true;
    harness.Step();
    button->Pressed = false;
  }
  // 120 frames are 2 s, enough for a glide to end within the 1e-3 tolerance the cases use.
  void Settle() { harness.Step(120); }

  engine::Camera* camera = nullptr;
  FixedButton* button = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* target = nullptr;
  engine::SceneObject* crate = nullptr;
  engine::Rigidbody* body = nullptr;
  Grabbable* grabbable = nullptr;
  PointerGrabController* grab = nullptr;
};

TEST_F(GrabTest, ATapGrabsWhatTheCameraLooksAtWithinReach) {
  camera->transform().SetForward({0, 0, -1});
  Tap();
  EXPECT_FALSE(grab->Grabbing()) << "nothing behind";
  EXPECT_LT(grab->timer, 0.1f) << "the timer restarts all the same";
  EXPECT_EQ(grab->sceneObject().transform().parent(), nullptr) << "detached from the rig at creation";

  camera->transform().SetForward({0, 0, 1});
  // The failed tap restarted the timer, so the next one has to wait as well.
  harness.Step(6);
  Tap();
  EXPECT_TRUE(grab->Grabbing());
  EXPECT_EQ(grabbable->Hand(), hand);
  ExpectNear(hand->transform().position(), {0, 1.5f, 1});
  EXPECT_FALSE(grabbable->GetComponent<engine::BoxCollider>()->enabled()) << "no collisions while held";
  EXPECT_TRUE(body->isKinematic);
}

TEST_F(GrabTest, BeyondTheReachNothingIsGrabbed) {
  // Even the near face of the 0.4 box, at 4.3, lies past the reach of 4.
  crate->transform().SetPosition({0, 1.5f, 4.5f});
  Tap();
  EXPECT_FALSE(grab->Grabbing());
}

// Each frame the crate moves a share of frame time x speed of the remaining way (a clamped Lerp, not
// MoveTowards): from 3 towards the hand at 1, one frame at speed 10 leaves 3 - 2/6, where MoveTowards
// would leave 3 - 1/6; a share above 1 lands on the hand at once.
TEST_F(GrabTest, TheHeldObjectGlidesByAClampedShareOfTheWayEachFrame) {
  struct Case {
    float speed;
    float afterOneFrame;
    float afterTwoFrames;
  };
  // At speed 10 the second frame takes 1/6 of the remaining 1.667 and ends at about 2.389; at
  // speed 100 the share of 1.67 is clamped to 1.
  for (const Case& c : {Case{10, 3 - 2.0f / 6, 3 - 2.0f / 6 - (2 - 2.0f / 6) / 6}, Case{100, 1, 1}}) {
    SCOPED_TRACE(c.speed);
    grab->speed = c.speed;
    target->transform().SetPosition({0, 5, 2});  // out of reach: no snapping
    Tap();
    ASSERT_TRUE(grab->Grabbing());
    EXPECT_NEAR(crate->transform().position().z, c.afterOneFrame, 1e-4f);
    harness.Step();
    EXPECT_NEAR(crate->transform().position().z, c.afterTwoFrames, 1e-4f);
    // Let go, and start the next case from where it began.
    harness.Step(6);
    // The first tap arms the release and the one after 0.6 s carries it out.
    Tap();
    harness.AdvanceTime(0.6);
    Tap();
    ASSERT_FALSE(grab->Grabbing());
    // Unsolved and let go, the crate is already gliding here; placing it skips the rest of the
    // way.
    crate->transform().SetPosition({0, 1.5f, 3});
    harness.Step(6);
  }
}

TEST_F(GrabTest, HeldWithinTheSnapRadiusTheObjectSettlesOnItsTargetAndIsSolved) {
  target->transform().SetRotation(Quaternion::Euler(0, 45, 0));
  // The hand is at z = 1: a target 1.01 from it is out of the snap radius of 1, one exactly 1 from it is in.
  target->transform().SetPosition({0, 1.5f, 2.01f});
  Tap();
  Settle();
  EXPECT_FALSE(grabbable->Solved());
  ExpectNear(crate->transform().position(), {0, 1.5f, 1}, 1e-3f);
  EXPECT_TRUE(target->activeSelf()) << "the hint shows where the object belongs";

  // The radius is measured from the hand, so moving the target alone, with the hand still, is
  // enough to start the snap.
  target->transform().SetPosition({0, 1.5f, 2});
  Settle();
  EXPECT_TRUE(grabbable->Solved());
  ExpectNear(crate->transform().position(), {0, 1.5f, 2}, 1e-3f);
  EXPECT_EQ(crate->transform().rotation(), Quaternion::Euler(0, 45, 0));
  // Zeroed while snapped, so that letting go here would not throw the crate.
  EXPECT_EQ(grabbable->_velocity, Vector3::zero());
  EXPECT_FALSE(target->activeSelf()) << "hidden while the object sits in place";
}

TEST_F(GrabTest, TheFirstReleaseOnlyArmsAndAnUnsolvedObjectFliesBackWhenLetGo) {
  target->transform().SetPosition({0, 5, 2});
  Tap();
  Settle();
  harness.Step(6);
  Tap();
  EXPECT_TRUE(grab->Grabbing()) << "armed only";
  harness.Step(6);
  Tap();
  EXPECT_TRUE(grab->Grabbing()) << "0.2 s later: still not armed";
  harness.AdvanceTime(0.5);
  Tap();
  EXPECT_FALSE(grab->Grabbing());
  EXPECT_EQ(grabbable->Hand(), nullptr);
  EXPECT_TRUE(harness.Log().Contains("released Grab"));
  EXPECT_TRUE(grabbable->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(body->isKinematic);
  // The crate had come to rest at the hand, so its last move is close to zero and the release
  // hardly throws it; the glide back to its starting place does the rest.
  Settle();
  ExpectNear(crate->transform().position(), {0, 1.5f, 3}, 1e-3f);
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(GrabTest, ASolvedObjectStaysOnItsTargetWhenLetGoAnywhere) {
  Tap();
  Settle();
  ASSERT_TRUE(grabbable->Solved());
  // The hand goes to (1, 1.5, 0), 2.24 from the target and out of the snap radius. The crate
  // follows it again, but solved is not cleared, so once let go it glides back to the target and
  // not to its start.
  camera->transform().SetForward({1, 0, 0});  // the hand moves away
  harness.Step(6);
  Tap();
  harness.AdvanceTime(0.6);
  Tap();
  ASSERT_FALSE(grab->Grabbing());
  Settle();
  ExpectNear(crate->transform().position(), {0, 1.5f, 2}, 1e-3f);
  EXPECT_TRUE(grabbable->Solved());
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(GrabTest, AHeldSelectButtonGrabsArmsAndReleasesAfterAboutSixTenths) {
  target->transform().SetPosition({0, 5, 2});
  button->Pressed = true;
  harness.Step();
  ASSERT_TRUE(grab->Grabbing());
  // The held button repeats the action: one repeat arms, and the release follows about 0.5 s
  // later. The two checks place it between 0.55 and 0.7 s after the grab.
  harness.AdvanceTime(0.55);
  EXPECT_TRUE(grab->Grabbing());
  harness.AdvanceTime(0.15);
  EXPECT_FALSE(grab->Grabbing());
}

TEST_F(GrabTest, ASwitchedOffGrabbableStaysPutYetCountsAsHeldUntilTwoActions) {
  // Grab returns early on the crate, so it gets no hand, yet the controller still counts it as
  // held and needs the usual two actions to let go.
  grabbable->SetIsEnabled(false);
  Tap();
  EXPECT_TRUE(grab->Grabbing());
  EXPECT_EQ(grabbable->Hand(), nullptr);
  harness.Step(30);
  ExpectNear(crate->transform().position(), {0, 1.5f, 3});
  Tap();
  harness.AdvanceTime(0.6);
  Tap();
  EXPECT_FALSE(grab->Grabbing());
}

TEST_F(GrabTest, ZoomStepsStopAtTheLimits) {
  grab->maxGrabDistance = 4;
  grab->minGrabDistance = 1;
  grab->zoomStep = 0.8f;
  auto scroll = [this](float y) {
    engine::Input::state().Scroll({0, y});
    harness.Step();
    return grab->grabDistance;
  };
  EXPECT_FLOAT_EQ(grab->grabDistance, 1) << "starts at the lower limit";
  EXPECT_FLOAT_EQ(scroll(1), 1.8f);
  EXPECT_FLOAT_EQ(scroll(1), 2.6f);
  EXPECT_FLOAT_EQ(scroll(1), 3.4f);
  EXPECT_FLOAT_EQ(scroll(1), 4) << "4.2 is clamped";
  EXPECT_FLOAT_EQ(scroll(-1), 3.2f);
  // Zooming in shortens the distance: 3.2, 2.4, 1.6, then 0.8, which the lower limit raises to 1.
  grab->OnZoomInGrabbed();
  grab->OnZoomInGrabbed();
  grab->OnZoomInGrabbed();
  EXPECT_FLOAT_EQ(grab->grabDistance, 1) << "0.8 is clamped";
  grab->OnZoomOutGrabbed();
  EXPECT_FLOAT_EQ(grab->grabDistance, 1.8f);
  // A value written directly skips the zoom steps, so the limits have to be applied by a call.
  grab->grabDistance = 9;
  grab->SetZoomDistanceLimits();
  EXPECT_FLOAT_EQ(grab->grabDistance, 4);
}

TEST_F(GrabTest, ReleasedWhileMovingTheObjectIsThrown) {
  grab->speed = 10;
  target->transform().SetPosition({0, 5, 2});
  Tap();
  harness.Step();
  // The way left before the second frame's move: the crate stood at 2.667 and the hand is at 1, so
  // z is about -1.667 and the throw below about -16.7.
  const Vector3 lastMove = grabbable->_velocity;
  EXPECT_LT(lastMove.z, 0) << "towards the hand";
  grabbable->Release();
  ExpectNear(body->velocity, lastMove * 10);
}

using HandGrabItemTest = vr_test::VrTest;

TEST_F(HandGrabItemTest, AHandHeldItemTakesTheHandsPoseAtOnceAndIsDetachedWhenLetGo) {
  engine::SceneObject& hand = Object("Hand", {1, 2, 3});
  hand.transform().SetRotation(Quaternion::Euler(0, 30, 0));
  engine::SceneObject& holder = Object("Holder");
  // Made a child, so that the null parent after Release shows the detaching.
  engine::SceneObject& item = holder.CreateChild("Torch");
  auto& itemBody = item.AddComponent<engine::Rigidbody>();
  itemBody.useGravity = false;
  auto& handHeld = item.AddComponent<HandGrabItem>();
  handHeld.Grab(hand, 10, 1);
  // No frame has run yet: Grab itself places the item, and the rotation is checked after the step.
  ExpectNear(item.transform().position(), {1, 2, 3});
  EXPECT_TRUE(itemBody.isKinematic);
  hand.transform().SetPosition({4, 2, 0});
  harness.Step();
  ExpectNear(item.transform().position(), {4, 2, 0});
  EXPECT_EQ(item.transform().rotation(), Quaternion::Euler(0, 30, 0));
  handHeld.Release();
  EXPECT_EQ(item.transform().parent(), nullptr);
  EXPECT_FALSE(itemBody.isKinematic);

  // The nearest hand collider; of two at the same distance the first.
  auto& left = Object("Left", {4, 2, 1}).AddComponent<HandGrabCollider>();
  auto& right = Object("Right", {4, 2, -1}).AddComponent<HandGrabCollider>();
  EXPECT_EQ(handHeld.GetClosest(hand, 0), nullptr) << "an empty list";
  // Both are 1 from the hand at (4, 2, 0), so the order of the list decides until the right one
  // moves to 0.5.
  handHeld.handGrabColliders = {&left, &right};
  EXPECT_EQ(handHeld.GetClosest(hand, 0), &left);
  right.transform().SetPosition({4, 2, -0.5f});
  EXPECT_EQ(handHeld.GetClosest(hand, 0), &right);
}

}  // namespace
}  // namespace KestrionCommons::Vr::Interactables
