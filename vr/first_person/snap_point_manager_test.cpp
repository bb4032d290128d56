/*
 * Checks how a player's moves turn into snap point events and how confirming a point places the
 * player. Three cases feed positions straight to the manager through MoveTo and compare the notes
 * its listeners leave in the shared events list; the last lets a physical walker move and reads
 * the same list. Near means within 2 of a point, standing on it within 0.5. Notes add up, so they
 * are cleared before the part under check.
 */
#include "vr/first_person/snap_point_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_walker.h"
#include "vr/first_person/first_person_commons_controller.h"
#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr::FirstPerson {
namespace {

using engine::Vector3;
using vr_test::ExpectNear;

// Two snap points 1.5 apart on the floor, the confirm panel and the manager; every event is noted.
class SnapPointTest : public vr_test::VrTest {
 protected:
  SnapPointTest() {
    a = &SnapPoint("A", {0, 0, 0});
    b = &SnapPoint("B", {1.5f, 0, 0});
    panel = &Object("Confirm");
    engine::SceneObject& holder = Object("Snaps");
    {
      engine::CreationBatch batch;
      manager = &holder.AddComponent<SnapPointManager>();
      manager->confirmContainer = panel;
    }
    // An empty list is still noted, as a bare "near", so a case can tell it from no event at all.
    manager->PlayerNearPoints.AddListener([this](const SnapPointManager::PointList& points) {
      std::string names = "near";
      for (const auto& p : points) names += " " + p->name();
      events.push_back(names);
    });
    manager->PlayerOnSnapPoint.AddListener([this](const engine::Ref<engine::SceneObject>& p) { events.push_back("on " + p->name()); });
    manager->PlayerLeftSnapPoint.AddListener([this] { events.push_back("left"); });
    manager->ConfirmSnapPoint.AddListener([this](const engine::Ref<engine::SceneObject>& p) { events.push_back("confirm " + p->name()); });
    harness.Step();
  }
  std::vector<std::string> MoveTo(Vector3 position) {
    events.clear();
    manager->OnPlayerMoved(position);
    return events;
  }

  engine::SceneObject* a = nullptr;
  engine::SceneObject* b = nullptr;
  engine::SceneObject* panel = nullptr;
  SnapPointManager* manager = nullptr;
  std::vector<std::string> events;
};

using List = std::vector<std::string>;

// The first two positions are 3.09 and 1.25 from both points; the next is 0.42 from A and raises
// the near list and the standing event in one move. The last is 0.6 from B, still within 2, yet
// gives just the leaving event.
TEST_F(SnapPointTest, TheWalkNoticesNearPointsThenStandingOnOneAndLeavingIt) {
  EXPECT_FALSE(panel->activeSelf()) << "hidden at creation";
  EXPECT_EQ(MoveTo({0.75f, 1.8f, 3}), (List{"near"})) << "too far: an empty list; the height is floored";
  EXPECT_EQ(MoveTo({0.75f, 1.8f, 1}), (List{"near A B"})) << "within 2 of both, in order";
  EXPECT_EQ(MoveTo({0.75f, 1.8f, 1}), List{}) << "standing still";
  EXPECT_EQ(MoveTo({0.3f, 1.8f, 0.3f}), (List{"near A B", "on A"}));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(manager->CurrentSnapPoint(), a);
  EXPECT_EQ(MoveTo({0.1f, 1.8f, 0}), List{}) << "still on A; no near lists while on a point";
  EXPECT_EQ(MoveTo({1.4f, 1.8f, 0}), (List{"on B"})) << "from one point onto another without leaving";
  EXPECT_EQ(MoveTo({1.5f, 1.8f, 0.6f}), (List{"left"}));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(manager->CurrentSnapPoint(), nullptr);
}

TEST_F(SnapPointTest, TheSnapPointsOwnHeightCountsAndSwitchedOffPointsAreSkipped) {
  // Only the player's height is floored: with A raised to 0.45, a player 0.2 to the side is
  // sqrt(0.04 + 0.2025) away, about 0.49.
  a->transform().SetPosition({0, 0.45f, 0});
  EXPECT_EQ(MoveTo({0.2f, 1.7f, 0}), (List{"near A B", "on A"})) << "0.49 from the floored position";
  EXPECT_EQ(MoveTo({0.3f, 1.7f, 0}), (List{"left"})) << "0.54: off";
  b->SetActive(false);
  // Exactly where B stands: were B not skipped, this would stand on it instead of listing A, 1.57
  // away.
  EXPECT_EQ(MoveTo({1.5f, 1.7f, 0}), (List{"near A"}));
}

TEST_F(SnapPointTest, ConfirmingPlacesThePlayerOnThePointKeepingItsHeight) {
  engine::SceneObject& player = Object("Player", {1.3f, 1.2f, 0.2f});
  auto& commons = player.AddComponent<FirstPersonCommonsController>();
  commons.snapPointManager = manager;
  std::vector<Vector3> snaps;
  FirstPersonCommonsController::OnSnapTeleport.AddListener([&snaps](Vector3 p) { snaps.push_back(p); });
  List relayed;
  commons.PlayerOnSnapPoint.AddListener([&relayed](const engine::Ref<engine::SceneObject>& p) { relayed.push_back(p->name()); });
  harness.Step();

  manager->OnConfirmSnapPoint();
  EXPECT_TRUE(events.empty()) << "no current point: nothing";
  // The frame above raised no event for the standing player, so its position is handed over here:
  // 0.28 from B on the floor.
  MoveTo(player.transform().position());
  EXPECT_EQ(relayed, List{"B"});
  EXPECT_TRUE(harness.Log().Contains("Player On Snap Point B"));
  events.clear();
  manager->OnConfirmSnapPoint();
  EXPECT_EQ(events, List{"confirm B"});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(manager->CurrentSnapPoint(), b) << "stays current";
  // x and z come from B and the height stays 1.2, while the teleport event below carries the
  // point's own position.
  ExpectNear(player.transform().position(), {1.5f, 1.2f, 0});
  ASSERT_EQ(snaps.size(), 1u);
  ExpectNear(snaps[0], {1.5f, 0, 0});
}

TEST_F(SnapPointTest, TheWalkingPlayerIsReportedAndTheLockStopsTheWalker) {
  engine::SceneObject& player = Object("Player", {0, 1.1f, 4});
  auto& body = player.AddComponent<engine::CharacterController>();
  auto& walker = player.AddComponent<engine::FirstPersonWalker>();
  auto& commons = player.AddComponent<FirstPersonCommonsController>();
  commons.fpsController = &walker;
  commons.characterController = &body;
  commons.snapPointManager = manager;
  // A listener that locks the player on a snap point keeps the collider off in the same frame.
  commons.PlayerOnSnapPoint.AddListener([](const engine::Ref<engine::SceneObject>&) { FirstPersonCommonsController::SetDisabled(true); });
  Floor();
  harness.Step(5);
  events.clear();
  walker.SetMoveAxis({0, -1});  // towards A at 3 per second: within 0.5 of it after about 1.2 s
  harness.AdvanceTime(1.5);
  // Searched for, since other lists may come around it: A is within 2 from z = 2 on, B not before
  // about 1.32, sqrt(4 - 2.25).
  EXPECT_NE(std::find(events.begin(), events.end(), "near A B"), events.end());
  EXPECT_EQ(manager->CurrentSnapPoint(), a);
  EXPECT_TRUE(FirstPersonCommonsController::Disabled());
  EXPECT_FALSE(body.enabled());
  const Vector3 held = player.transform().position();
  EXPECT_LE(held.z, 0.5f);
  // The move axis is still pushed: unlocked, this half second would carry the player 1.5 further.
  harness.AdvanceTime(0.5);
  ExpectNear(player.transform().position(), held);

  // The lock belongs to the class, not to one controller; lifting it brings the collider back
  // within a frame.
  FirstPersonCommonsController::SetDisabled(false);
  harness.Step();
  EXPECT_TRUE(body.enabled());
}

}  // namespace
}  // namespace KestrionCommons::Vr::FirstPerson
