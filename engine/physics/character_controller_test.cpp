/*
 * Moves a character through a small scene of real colliders and checks where it stops and which
 * collision flags come back. Expected positions follow from the shapes' faces, the capsule's
 * radius or half height, and the skin of 0.08 kept in front of a touch. The fixture builds the
 * floor and wall before each test, and the tests add the character and further shapes.
 */
#include "engine/physics/character_controller.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_test_support.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

using physics_test::ExpectNear;

// A floor whose top is y = 0 and a wall whose near face is x = 4.5; the character (radius 0.5, height 2)
// stands a little above the floor at the origin.
class CharacterControllerTest : public physics_test::PhysicsTest {
 protected:
  void SetUp() override {
    BoxCollider& floor = Add<BoxCollider>("floor", {{0, -0.5f, 0}});
    floor.size = {40, 1, 40};
    BoxCollider& wall = Add<BoxCollider>("wall", {{5, 2, 0}});
    wall.size = {1, 4, 40};
  }
  // At height 1.2 the capsule's lowest point is y = 0.2, clear of the floor, so sideways moves
  // report no ground.
  CharacterController& Character(Vector3 at = {0, 1.2f, 0}) { return Add<CharacterController>("character", {at}); }
};

TEST_F(CharacterControllerTest, StopsAtAWallKeepingItsSkinAway) {
  CharacterController& character = Character();
  const CollisionFlags flags = character.Move({10, 0, 0});
  EXPECT_EQ(flags, CollisionFlags::Sides);
  EXPECT_FALSE(character.isGrounded());
  ExpectNear(character.transform().position(), {4.5f - 0.5f - 0.08f, 1.2f, 0});
  // The wall is now just a skin away, so the travel comes out as zero and the character neither
  // creeps nearer nor is pushed back.
  character.Move({10, 0, 0});
  EXPECT_NEAR(character.transform().position().x, 3.92f, 1e-4f);
  // Away from the wall it moves freely again.
  EXPECT_EQ(character.Move({-1, 0, 0}), CollisionFlags::None);
  EXPECT_NEAR(character.transform().position().x, 2.92f, 1e-4f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItMeetsAtAnAngle) {
  CharacterController& character = Character();
  character.Move({10, 0, 10});
  const Vector3 at = character.transform().position();
  // The skin is measured along the motion, not square to the wall. At 45 degrees the stop comes
  // 0.08 before the touch on that line, so x is 4 - 0.08 * 0.707, about 3.943, and not 3.92.
  EXPECT_GT(at.x, 3.9f);
  EXPECT_LT(at.x, 4.0f);
  EXPECT_NEAR(at.z, 10, 1e-3f);  // the part of the motion along the wall is kept
}

TEST_F(CharacterControllerTest, LandsOnTheFloorAndStaysGroundedWhilePressingDown) {
  CharacterController& character = Character({0, 3, 0});
  EXPECT_EQ(character.Move({0, -10, 0}), CollisionFlags::Below);
  EXPECT_TRUE(character.isGrounded());
  // The lowest point rests a skin above the floor: 0 + 0.08 + half the height of 2.
  EXPECT_NEAR(character.transform().position().y, 1.08f, 1e-4f);
  // However small the press, standing is found again, and the height stays.
  character.Move({0.5f, -0.001f, 0});
  // The sweep looks 0.001 + 0.08 down and so reaches the floor 0.08 below, while the step itself
  // comes out as practically zero.
  EXPECT_TRUE(character.isGrounded());
  ExpectNear(character.transform().position(), {0.5f, 1.08f, 0});
  character.Move({0, 0.5f, 0});
  // Each move replaces the flags, so one upward step ends the grounded state.
  EXPECT_FALSE(character.isGrounded());
}

TEST_F(CharacterControllerTest, AnySideOfAShapeStopsIt) {
  SphereCollider& ball = Add<SphereCollider>("ball", {{0, 1.2f, -5}});
  ball.radius = 1;
  // The half turn about x points the plane's up axis down at the character.
  PlaneCollider& ceiling = Add<PlaneCollider>("ceiling", {{0, 4, 0}, Quaternion::Euler(180, 0, 0)});
  (void)ceiling;
  CharacterController& character = Character();
  character.Move({0, 0, -10});
  EXPECT_NEAR(character.transform().position().z, -5 + 1 + 0.5f + 0.08f, 1e-4f);
  EXPECT_EQ(character.Move({0, 10, 0}), CollisionFlags::Above);
  // The capsule's top is 1 above its centre, hence 4 - 1 - 0.08 = 2.92.
  EXPECT_NEAR(character.transform().position().y, 4 - 1 - 0.08f, 1e-4f);
}

TEST_F(CharacterControllerTest, ASwitchedOffControllerDoesNotMove) {
  CharacterController& character = Character();
  character.SetEnabled(false);
  EXPECT_EQ(character.Move({1, 0, 0}), CollisionFlags::None);
  ExpectNear(character.transform().position(), {0, 1.2f, 0});
  // Switched on again first, so that the inactive object alone has to stop the next move.
  character.SetEnabled(true);
  character.sceneObject().SetActive(false);
  character.Move({1, 0, 0});
  ExpectNear(character.transform().position(), {0, 1.2f, 0});
}

TEST_F(CharacterControllerTest, ItsOwnCollidersAndOnesItIsInsideDoNotHoldIt) {
  CharacterController& character = Character();
  BoxCollider& carried = character.sceneObject().CreateChild("carried").AddComponent<BoxCollider>();
  carried.transform().SetLocalPosition({2, 0, 0});
  BoxCollider& around = Add<BoxCollider>("around", {{0, 1.2f, 0}});
  // Spans x from -1.5 to 1.5 with the whole capsule inside, so the move to -2 has to pass out
  // through its side.
  around.size = {3, 3, 3};
  character.Move({-2, 0, 0});
  EXPECT_NEAR(character.transform().position().x, -2, 1e-4f);
}

}  // namespace
}  // namespace engine
