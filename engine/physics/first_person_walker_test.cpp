#include "engine/physics/first_person_walker.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_test_support.h"

namespace engine {
namespace {

using physics_test::ExpectNear;

// A rig with a character collider, the walker and a head child, standing on a floor whose top is y = 0,
// with a wall whose near face is z = 4.5.
class FirstPersonWalkerTest : public physics_test::PhysicsTest {
 protected:
  void SetUp() override {
    BoxCollider& floor = Add<BoxCollider>("floor", {{0, -0.5f, 0}});
    floor.size = {40, 1, 40};
    BoxCollider& wall = Add<BoxCollider>("wall", {{0, 2, 5}});
    wall.size = {40, 4, 1};
    SceneObject& rig = Place("rig", {{0, 1.08f, 0}});
    controller = &rig.AddComponent<CharacterController>();
    walker = &rig.AddComponent<FirstPersonWalker>();
    head = &rig.CreateChild("head");
    head->transform().SetLocalPosition({0, 0.7f, 0});
    walker->head = head;
    harness.Step();
  }
  Vector3 RigPosition() const { return walker->transform().position(); }

  CharacterController* controller = nullptr;
  FirstPersonWalker* walker = nullptr;
  SceneObject* head = nullptr;
};

TEST_F(FirstPersonWalkerTest, WalksAtItsSpeedAlongTheHeadingAndSaysSo) {
  EXPECT_FALSE(walker->IsWalking());
  walker->SetMoveAxis({0, 1});
  harness.Step(30);  // half a second at 3 units a second
  EXPECT_TRUE(walker->IsWalking());
  ExpectNear(RigPosition(), {0, 1.08f, 1.5f}, 1e-3f);
  EXPECT_TRUE(controller->isGrounded());

  walker->SetMoveAxis({});
  harness.Step();
  EXPECT_FALSE(walker->IsWalking());
  ExpectNear(RigPosition(), {0, 1.08f, 1.5f}, 1e-3f);

  // Turned a quarter to the right, forward is +x; a long axis counts as a full one.
  walker->AddLookDelta({45, 0});
  walker->AddLookDelta({45, 0});
  walker->SetMoveAxis({0, 5});
  harness.Step(20);
  ExpectNear(walker->transform().forward(), {1, 0, 0});
  ExpectNear(RigPosition(), {1.0f, 1.08f, 1.5f}, 1e-3f);
}

TEST_F(FirstPersonWalkerTest, AWallStopsTheWalkAndTheReport) {
  walker->SetMoveAxis({0, 1});
  harness.Step(120);
  EXPECT_NEAR(RigPosition().z, 4.5f - 0.5f - 0.08f, 1e-3f);
  EXPECT_FALSE(walker->IsWalking());
  walker->SetMoveAxis({1, 1});  // along the wall it walks again
  harness.Step();
  EXPECT_TRUE(walker->IsWalking());
}

TEST_F(FirstPersonWalkerTest, LookTiltsTheHeadWithinItsLimit) {
  walker->AddLookDelta({0, 30});
  harness.Step();
  EXPECT_NEAR(head->transform().localEulerAngles().x, 330, 1e-3f);  // looking up
  walker->AddLookDelta({0, -200});
  harness.Step();
  EXPECT_NEAR(head->transform().localEulerAngles().x, 80, 1e-3f);
  ExpectNear(walker->transform().forward(), {0, 0, 1});  // tilting leaves the heading
}

TEST_F(FirstPersonWalkerTest, WithTheCharacterColliderOffItTurnsButDoesNotWalk) {
  controller->SetEnabled(false);
  walker->SetMoveAxis({0, 1});
  walker->AddLookDelta({90, 0});
  harness.Step(10);
  EXPECT_FALSE(walker->IsWalking());
  ExpectNear(RigPosition(), {0, 1.08f, 0});
  ExpectNear(walker->transform().forward(), {1, 0, 0});
  controller->SetEnabled(true);
  harness.Step();
  EXPECT_TRUE(walker->IsWalking());
}

TEST_F(FirstPersonWalkerTest, FallsOntoTheFloorWithoutWalking) {
  walker->transform().SetPosition({0, 3, 0});
  harness.Step(60);
  EXPECT_FALSE(walker->IsWalking());
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(RigPosition().y, 1.08f, 1e-3f);
}

}  // namespace
}  // namespace engine
