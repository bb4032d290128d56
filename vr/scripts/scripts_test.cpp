/*
 * Checks the scene scripts by building small scenes, stepping a simulated clock and reading back
 * positions, flags, texts and logs. The fixtures build on VrTest, which supplies the harness and
 * Object; GameFlowTest wires a whole procedure in its constructor, and AssemblyTest adds a helper
 * for part lists. Components get their fields before the first step, because Start and Update run
 * in the steps that follow. Expected values rest on frames of 1/60 s, so 30 steps make half a
 * second.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/world/animator.h"
#include "engine/world/mesh_renderer.h"
#include "foundation/behaviours/rotations.h"
#include "vr/first_person/first_person_pointer.h"
#include "vr/scripts/angle.h"
#include "vr/scripts/completed_assembling.h"
#include "vr/scripts/drone_scripts.h"
#include "vr/scripts/game_flow.h"
#include "vr/scripts/motion_scripts.h"
#include "vr/scripts/object_spawner.h"
#include "vr/testing/vr_test_world.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using KestrionCommons::Vr::FirstPerson::FirstPersonPointer;
using KestrionCommons::Vr::Interactables::Grabbable;
using vr_test::ExpectNear;

using SceneScriptTest = vr_test::VrTest;

TEST_F(SceneScriptTest, TheDroneCirclesItsTargetAtItsDistanceTurningClockwiseSeenFromAbove) {
  // The drone starts 5 units along +X from this target, short of its orbit distance of 10, so the
  // case covers the push outwards as well as the turn.
  engine::SceneObject& target = Object("Pad", {1, 0, 1});
  engine::SceneObject& water = Object("Water");
  water.SetActive(false);
  auto& drone = Object("Drone", {6, 0, 1}).AddComponent<DroneRandomFly>();
  drone.target = &target;
  drone.water = &water;
  // readytofly is still false, so ten frames must leave the drone exactly where it was put.
  harness.Step(10);
  ExpectNear(drone.transform().position(), {6, 0, 1});  // waits until ready

  drone.readytofly = true;
  harness.Step(30);  // half a second at 60 degrees per second
  EXPECT_TRUE(water.activeSelf());
  EXPECT_TRUE(harness.Log().Contains("water"));
  // Measured from the target, which is not at the origin, so an orbit about the world's centre
  // would fail.
  const Vector3 offset = drone.transform().position() - target.transform().position();
  EXPECT_NEAR(offset.magnitude(), 10, 1e-3f) << "pushed out from 5 to the orbit distance";
  // From +X by 30 degrees about up: towards -Z, clockwise seen from above in these axes.
  ExpectNear(offset, {8.6603f, 0, -5}, 2e-3f);
  // The three calls cover the three results: 1 on the side the drone went to, -1 on the opposite
  // side, and 0 for a direction straight behind, which lies on neither side.
  EXPECT_EQ(Angle::AngleDir(Vector3::right(), offset, Vector3::up()), 1);
  EXPECT_EQ(Angle::AngleDir(Vector3::right(), Vector3::forward(), Vector3::up()), -1);
  EXPECT_EQ(Angle::AngleDir(Vector3::right(), Vector3::left(), Vector3::up()), 0);
}

TEST_F(SceneScriptTest, TheBeamTurnsAboutItsNormalisedAxisInItsOwnSpace) {
  engine::SceneObject& beam = Object("Beam");
  beam.transform().SetRotation(Quaternion::Euler(0, 0, 90));
  beamRotator* rotator = nullptr;
  {
    // The batch holds back OnEnable until the scope closes. OnEnable is where the axis is
    // normalised, so without the batch the length 3 set below would come too late and stay.
    engine::CreationBatch batch;
    rotator = &beam.AddComponent<beamRotator>();
    rotator->rotationAxis = {0, 3, 0};
  }
  EXPECT_EQ(rotator->rotationAxis, Vector3::up());
  harness.Step(30);
  // The 30 degree turn stands on the right of the product because it happens in the beam's own,
  // already tilted space. A turn about the world's up axis would stand on the left.
  EXPECT_EQ(beam.transform().rotation(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 30, 0));
}

TEST_F(SceneScriptTest, TheTextureScrollsWithGameTimeAlongTheChosenDirections) {
  const struct {
    bool x, y;
  } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  // Covers the four combinations of the two flags; with both off, Update returns early and the
  // offset stays at zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + std::to_string(c.y));
    engine::SceneObject& river = Object("River");
    auto& renderer = river.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Water"));
    auto& scroll = river.AddComponent<uvAnimation>();
    scroll.directionX = c.x;
    scroll.directionY = c.y;
    harness.Step(20);
    // Read after the steps because the clock runs on from one case to the next: the scroll follows
    // total time, not the 20 frames of this case. The factor is the default scrollSpeed.
    const float t = engine::Time::time() * 0.5f;
    const engine::Vector2 offset = renderer.sharedMaterial()->mainTextureOffset();
    EXPECT_NEAR(offset.x, c.x ? t : 0, 1e-5f);
    EXPECT_NEAR(offset.y, c.y ? t : 0, 1e-5f);
  }
}

TEST_F(SceneScriptTest, ThePropellersShareOneAngleThatGrowsOncePerPropeller) {
  auto& spin = Object("Drone").AddComponent<propeller>();
  engine::SceneObject& a = Object("A");
  engine::SceneObject& b = Object("B");
  // Gives the first propeller angles about x and y, to show that spinning replaces the z angle and
  // keeps the other two.
  a.transform().SetLocalEulerAngles({10, 20, 0});
  spin.propellers = {&a, &b};
  // startspinning is still false, so this frame must not add to the angle.
  harness.Step();
  EXPECT_FLOAT_EQ(spin.rotation, 0);
  spin.startspinning = true;
  harness.Step();
  EXPECT_NEAR(spin.rotation, 20, 1e-3f) << "600 x 1/60, twice";
  // The shared angle grows by 10 before each propeller is set: the first gets 10, the second gets
  // 20, and 20 is what remains in rotation.
  EXPECT_EQ(a.transform().localRotation(), Quaternion::Euler(10, 20, 10));
  EXPECT_EQ(b.transform().localRotation(), Quaternion::Euler(0, 0, 20));
}

TEST_F(SceneScriptTest, RandomMoveTurnsBackAtTheEdgesAndPicksAfreshEverySecond) {
  auto& cow = Object("Cow").AddComponent<RandomMove>();
  cow.velocidadMax = 0.1f;
  cow.xMin = -1;
  cow.xMax = 1;
  cow.zMin = -1;
  cow.zMax = 1;
  std::vector<std::pair<float, float>> asked;
  // Records each requested range and returns its upper end, which makes the movement predictable.
  // It is in place before the first step because Start already draws x and z through it.
  cow.random = [&asked](float low, float high) {
    asked.emplace_back(low, high);
    return high;
  };
  harness.Step();
  EXPECT_FLOAT_EQ(cow.x, 0.1f);
  // Both offsets are 0.1 and are added whole in one frame. Scaled by 1/60 s they would move the
  // object by less than 0.002.
  ExpectNear(cow.transform().localPosition(), {0.1f, 0, 0.1f});  // per frame, not scaled by time
  // Puts x beyond xMax = 1 and leaves z at 0, inside its limits, so the next frame has a reason to
  // draw for x alone.
  cow.transform().SetLocalPosition({1.5f, 0, 0});
  asked.clear();
  harness.Step();
  // A single request shows that the edge of one axis leaves the other alone, and that the
  // one-second draw did not run in the same frame.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (std::pair<float, float>{-0.1f, 0})) << "past xMax: back towards the inside";
  asked.clear();
  harness.AdvanceTime(1.1);
  EXPECT_FALSE(asked.empty()) << "a new heading after a second";
}

// A procedure with its animator states and the props its steps show and hide.
class GameFlowTest : public vr_test::VrTest {
 protected:
  GameFlowTest() {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    // Holds the animations of the steps up to state 4 and the one restart plays, which are as far
    // as these cases go. They sit in layer 0, the layer Playing reads.
    for (const char* name : {"cowInsemination_01", "cowInsemination_02", "cowInsemination_02_02", "cowInsemination_03",
                             "cowInsemination_04", "cowInsemination_04_02"}) {
      layer.states.push_back({name, "", 1, {}});
    }
    controller->layers.push_back(layer);
    engine::SceneObject& holder = Object("Procedure");
    anim = &holder.AddComponent<engine::Animator>();
    anim->SetRuntimeAnimatorController(controller);
    dial = &Object("Dial").AddComponent<engine::Text>();
    // Set by hand to match kStartTemp, since Start does not write the dial.
    dial->SetText("28");
    for (const char* name : {"DialPanel", "Complete", "Cutting", "CatPlace", "Glove1", "Glove2", "Hint", "Straw", "Begin"}) {
      props[name] = &Object(name);
    }
    // The same object serves below as spermstraw and as spermstrawgrab, so this Grabbable decides
    // whether Begin is shown.
    straw = &props["Straw"]->AddComponent<Grabbable>();
    resetter = &Object("Reset").AddComponent<resetscene>();
    // Lists the straw for the reset, so restart can send it back and clear its solved flag.
    resetter->activitiesDrop = {straw};
    // cow, arrowglove and the glove and catheter hints stay unassigned. The steps used here have
    // to cope with the missing cow, and none of them needs the others.
    flow = &holder.AddComponent<GameFlow>();
    flow->anim = anim;
    flow->dialtemp = dial;
    flow->reset = resetter;
    flow->dialtempset = props["DialPanel"];
    flow->complete = props["Complete"];
    flow->cutting = props["Cutting"];
    flow->cateterplace = props["CatPlace"];
    flow->glove1 = props["Glove1"];
    flow->glove2 = props["Glove2"];
    flow->snapitemstraw = props["Hint"];
    flow->spermstraw = props["Straw"];
    flow->spermstrawgrab = props["Straw"];
    flow->spermstrawbegin = props["Begin"];
    // Runs Start and a first Update with nothing selected, so each case begins in state 0 with the
    // panels hidden.
    harness.Step();
  }
  // The pointer keeps the new object after this frame, so later steps check it again without
  // another call.
  void Select(const std::string& tag) {
    engine::SceneObject& picked = Object("Picked " + tag);
    picked.tag = tag;
    FirstPersonPointer::selectedObject = &picked;
    harness.Step();
  }
  std::string Playing() const { return anim->GetCurrentAnimatorStateInfo(0).name; }

  engine::Animator* anim = nullptr;
  engine::Text* dial = nullptr;
  std::map<std::string, engine::SceneObject*> props;
  Grabbable* straw = nullptr;
  resetscene* resetter = nullptr;
  GameFlow* flow = nullptr;
};

// Walks from state 0 to 4 and tries a wrong input before each right one. The order of the calls
// matters, because each block starts from the state, the selection and the dial the block before
// it left.
TEST_F(GameFlowTest, StepsAdvanceOnlyOnTheRightSelectionInOrder) {
  EXPECT_FALSE(props["DialPanel"]->activeSelf()) << "hidden at the start";
  EXPECT_TRUE(props["Begin"]->activeSelf()) << "the straw is not held";
  EXPECT_TRUE(harness.Log().Contains("grab"));
  // This is the tag row 1 wants, so it shows that rows look at the state and not just at the
  // selection.
  Select("spermthaw");
  EXPECT_EQ(flow->state, 0) << "out of order";
  Select("Cap");
  EXPECT_EQ(flow->state, 1);
  EXPECT_EQ(Playing(), "cowInsemination_02");
  Select("Cap");
  EXPECT_EQ(flow->state, 1) << "only once";
  // The flag blocks all rows, yet the selection made meanwhile is not lost: clearing the flag and
  // stepping once passes row 1.
  flow->animationplaying = true;
  Select("spermthaw");
  EXPECT_EQ(flow->state, 1) << "an animation holds the procedure";
  flow->animationplaying = false;
  harness.Step();
  EXPECT_EQ(flow->state, 2) << "the last selection is checked every frame";
  EXPECT_TRUE(props["DialPanel"]->activeSelf());

  // 28 plus 7 is 35, one short of the value row 2 waits for.
  for (int i = 0; i < 7; ++i) flow->increaseTemp();
  EXPECT_EQ(dial->text(), "35");
  harness.Step();
  EXPECT_EQ(flow->state, 2);
  // Two increases without a frame between them take the dial from 35 over 36 to 37, so no check
  // ever sees 36.
  flow->increaseTemp();
  flow->increaseTemp();
  harness.Step();
  EXPECT_EQ(flow->state, 2) << "37";
  flow->decreaseTemp();
  // Runs the check directly, with no frame in between. The selection is still spermthaw, which row
  // 2 does not look at.
  flow->tempset();
  EXPECT_EQ(flow->state, 3) << "36 passes without a new selection";
  EXPECT_TRUE(harness.Log().Contains("temp set=36=36"));
  EXPECT_TRUE(props["Cutting"]->activeSelf());
  EXPECT_FALSE(props["DialPanel"]->activeSelf());

  Select("cutstart");
  EXPECT_EQ(flow->state, 3) << "the straw is not in the cutter yet";
  // Switching the hint off stands for placing the straw. The cutstart selection from before is
  // still held, so one frame is enough to pass.
  props["Hint"]->SetActive(false);
  harness.Step();
  EXPECT_EQ(flow->state, 4);
  // Row 3 requests two animations one after the other, and the second has to win.
  EXPECT_EQ(Playing(), "cowInsemination_04_02");
}

TEST_F(GameFlowTest, RestartReturnsTheItemsAndTheDialAndPlaysTheFirstAnimation) {
  Select("Cap");
  Select("spermthaw");
  // Moves the straw and marks it solved, so that the checks below can tell a real reset from
  // values that never changed.
  straw->transform().SetPosition({3, 0, 3});
  straw->SetSolved(true);
  flow->increaseTemp();
  flow->restart();
  EXPECT_EQ(flow->state, 0);
  EXPECT_EQ(dial->text(), "28");
  EXPECT_FALSE(straw->Solved());
  // The origin is where Object created the straw, since no position was given for it.
  ExpectNear(straw->transform().position(), {0, 0, 0});
  EXPECT_FALSE(props["DialPanel"]->activeSelf());
  EXPECT_TRUE(props["Straw"]->activeSelf());
  EXPECT_TRUE(harness.Log().Contains("Reset"));
  // The pointer still holds spermthaw in this frame. State 0 wants Cap, so no step replaces the
  // first animation.
  harness.Step();
  EXPECT_EQ(Playing(), "cowInsemination_01");
}

// Seven parts (nine for the rover) of which the case solves some.
class AssemblyTest : public vr_test::VrTest {
 protected:
  // The parts start unsolved and are numbered from 0, so an index in a case matches the number in
  // the object's name.
  GrabbableList Parts(int count) {
    GrabbableList parts;
    for (int i = 0; i < count; ++i) parts.emplace_back(&Object("Part" + std::to_string(i)).AddComponent<Grabbable>());
    return parts;
  }
};

TEST_F(AssemblyTest, TheAssemblyIsAnnouncedOnceInTheFrameTheLastOfSevenPartsIsSolved) {
  engine::SceneObject& panel = Object("Done");
  panel.SetActive(false);
  engine::SceneObject& party = Object("Party");
  party.SetActive(false);
  auto& assembly = Object("Assembly").AddComponent<CompletedAssembling>();
  // One part more than the seven needed. Index 7 is never solved, and the assembly still has to
  // complete.
  assembly.activitiesDrop = Parts(8);
  assembly.completedUI = &panel;
  assembly.celebration = &party;
  int announced = 0;
  assembly.completed.AddListener([&announced] { ++announced; });
  harness.Step();
  // Solves six of the seven in mixed order and leaves out index 4, so neither the order nor the
  // last index can decide completion.
  for (int i : {6, 2, 0, 5, 1, 3}) assembly.activitiesDrop[i]->SetSolved(true);
  harness.Step();
  EXPECT_EQ(announced, 0);
  assembly.activitiesDrop[4]->SetSolved(true);
  harness.Step();
  EXPECT_EQ(announced, 1) << "the eighth part does not count";
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(party.activeSelf());
  // Undoes and repeats the last part with a frame in between, which would announce a second time
  // if completion were simply tested anew.
  assembly.activitiesDrop[4]->SetSolved(false);
  harness.Step();
  assembly.activitiesDrop[4]->SetSolved(true);
  // Just over the 3 s the panel stays. The celebration has no such limit and must still be active.
  harness.AdvanceTime(3.1);
  EXPECT_EQ(announced, 1) << "once per scene";
  EXPECT_FALSE(panel.activeSelf()) << "hidden 3 s later";
  EXPECT_TRUE(party.activeSelf());
}

TEST_F(AssemblyTest, TheRoverNeedsNinePartsAndAShortListNeverCompletes) {
  engine::SceneObject& panel = Object("Done");
  // Created before the starter, whose Start looks for the rover's instance; the other order could
  // leave it without one.
  auto& rover = Object("Rover").AddComponent<CompletedAssemblingRover>();
  rover.activitiesDrop = Parts(9);
  rover.completedUI = &panel;
  engine::SceneObject& wheel = Object("Wheel");
  auto& turning = wheel.AddComponent<KestrionCommons::Utils::AutoRotation>();
  // Switched off first, so that finding it enabled later can come only from the completion.
  turning.SetEnabled(false);
  auto& starter = Object("Starter").AddComponent<RoverAutoRotateStart>();
  starter.Autorotateobject = &wheel;
  auto& shortList = Object("Short").AddComponent<CompletedAssembling>();
  // Three parts, all of them solved below, must neither complete nor disturb the rover in the same
  // scene.
  shortList.activitiesDrop = Parts(3);
  harness.Step();
  EXPECT_TRUE(harness.Log().Contains("CompletedAssembling needs 7 parts and lists 3"));
  for (auto& part : rover.activitiesDrop) part->SetSolved(true);
  for (auto& part : shortList.activitiesDrop) part->SetSolved(true);
  harness.Step();
  EXPECT_TRUE(rover.gamecompletednotified);
  EXPECT_TRUE(turning.enabled()) << "the rover turns once assembled";
  EXPECT_FALSE(shortList.gamecompletednotified);
  // 3.5 s is past the 3 s of the plain assembly but short of the rover's 4 s; the further 0.6 s
  // makes 4.1 s and passes it.
  harness.AdvanceTime(3.5);
  EXPECT_TRUE(panel.activeSelf()) << "the rover's panel stays 4 s";
  harness.AdvanceTime(0.6);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(AssemblyTest, TheCompletedDroneSpinsUpTakesOffAndThenCircles) {
  auto& assembly = Object("Assembly").AddComponent<CompletedAssembling>();
  assembly.activitiesDrop = Parts(7);
  engine::SceneObject& flyer = Object("Flyer");
  // Starts inactive, since the take-off itself has to switch this object on in the frame of
  // completion.
  flyer.SetActive(false);
  auto& fly = flyer.AddComponent<DroneRandomFly>();
  engine::SceneObject& snapped = Object("Snapped");
  auto& body = Object("Body").AddComponent<engine::Animator>();
  auto& spin = Object("Blades").AddComponent<propeller>();
  // Gets no reference to the assembly, so it has to learn of the completion by itself.
  auto& takeOff = Object("TakeOff").AddComponent<PropellerspinFly>();
  takeOff.dronestartfly = &fly;
  takeOff.drone = &body;
  takeOff.dronesnap = &snapped;
  takeOff.propeller = &spin;
  harness.Step();
  for (auto& part : assembly.activitiesDrop) part->SetSolved(true);
  harness.Step();
  EXPECT_TRUE(flyer.activeSelf());
  EXPECT_FALSE(snapped.activeSelf());
  EXPECT_TRUE(spin.startspinning);
  EXPECT_FALSE(fly.readytofly);
  // The three waits add up to 11.5 s. 11.4 s must still be too early, and the further 0.2 s gives
  // 11.6 s, just past the end.
  harness.AdvanceTime(11.4);
  EXPECT_FALSE(fly.readytofly);
  harness.AdvanceTime(0.2);
  EXPECT_TRUE(fly.readytofly) << "2.5 + 8 + 1 s later";
  EXPECT_FALSE(body.enabled());
}

TEST_F(SceneScriptTest, TheRevealSwitchesTaggedGroupsOffAndTheEnableTagOn) {
  engine::SceneObject& parent = Object("Set");
  engine::SceneObject& crate = parent.CreateChild("Crate");
  crate.tag = "Packing";
  // Nested inside another object with the same tag, so it is found only if the search goes on
  // below a match.
  engine::SceneObject& lid = crate.CreateChild("Lid");
  lid.tag = "Packing";
  engine::SceneObject& label = crate.CreateChild("Label");
  label.tag = "Ignore";
  engine::SceneObject& machine = parent.CreateChild("Machine");
  machine.tag = "Reveal";
  machine.SetActive(false);
  // Untagged and inactive: it must stay off, because it does not carry the tag to enable.
  engine::SceneObject& plain = parent.CreateChild("Plain");
  plain.SetActive(false);
  auto& spawner = Object("Spawner").AddComponent<ObjectSpawner>();
  spawner.Parent = &parent;
  spawner.ObjectsTagToDisable = {"Packing"};
  spawner.ObjectsTagToEnable = "Reveal";
  // Start collects the groups in this frame, before the reveal is asked for.
  harness.Step();
  EXPECT_EQ(spawner.ObjectsToDeactivate.size(), 2u) << "the group of two, once per member";
  spawner.SpawnObjects();
  // SpawnDelay keeps its default of 1 s: at 0.9 s nothing has switched, and at 1.1 s everything
  // has.
  harness.AdvanceTime(0.9);
  EXPECT_TRUE(crate.activeSelf());
  harness.AdvanceTime(0.2);
  EXPECT_FALSE(crate.activeSelf());
  EXPECT_FALSE(lid.activeSelf());
  EXPECT_TRUE(machine.activeSelf());
  EXPECT_FALSE(plain.activeSelf());

  // Leaves the tag to enable empty over a parent that does have an untagged child, the one case
  // where an empty tag could match something.
  auto& quiet = Object("Quiet").AddComponent<ObjectSpawner>();
  quiet.Parent = &parent;
  harness.Step();
  EXPECT_TRUE(quiet.ObjectsToActivate.empty()) << "an empty tag to enable matches nothing, not the untagged";
}

}  // namespace
