#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_test_support.h"

namespace engine {
namespace {

using physics_test::ExpectNear;

class RigidbodyTest : public physics_test::PhysicsTest {
 protected:
  Rigidbody& Body(Vector3 at) { return Add<Rigidbody>("body", {at}); }
};

TEST_F(RigidbodyTest, GravityActsOnEveryFixedStep) {
  Rigidbody& body = Body({0, 10, 0});
  harness.AdvanceTime(1.0);
  // 50 steps of 0.02 s: the speed grows first, then moves the body, so it falls
  // 9.81 x 0.02^2 x (1 + 2 + ... + 50) = 5.00310.
  EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
  ExpectNear(body.transform().position(), {0, 10 - 5.0031f, 0}, 1e-3f);

  Physics::SetGravity({0, 0, 0});
  body.velocity = {1, 0, 0};
  harness.AdvanceTime(0.5);
  EXPECT_NEAR(body.transform().position().x, 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, OnlyTheFixedStepsMoveIt) {
  Rigidbody& body = Body({});
  body.useGravity = false;
  body.velocity = {0, 0, 2};
  harness.Step(1, 0.01);  // half a fixed step: nothing yet
  EXPECT_FLOAT_EQ(body.transform().position().z, 0);
  harness.Step(1, 0.01);
  EXPECT_NEAR(body.transform().position().z, 0.04f, 1e-5f);

  Time::SetTimeScale(0.5f);
  harness.Step(60, 1.0 / 60);  // one real second is half a second of game time: 25 steps
  EXPECT_NEAR(body.transform().position().z, 0.04f + 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovesOnlyWhenTold) {
  Rigidbody& body = Body({});
  body.isKinematic = true;
  body.velocity = {5, 0, 0};
  harness.AdvanceTime(0.5);
  ExpectNear(body.transform().position(), {0, 0, 0});

  body.MovePosition({1, 2, 3});
  EXPECT_FLOAT_EQ(body.transform().position().x, 0);
  harness.Step(1, 0.02);
  ExpectNear(body.transform().position(), {1, 2, 3});

  // Let go, it goes on from there with the velocity it was given.
  body.isKinematic = false;
  body.useGravity = false;
  harness.Step(1, 0.02);
  ExpectNear(body.transform().position(), {1.1f, 2, 3});
}

TEST_F(RigidbodyTest, AngularVelocityTurnsItAboutItsAxis) {
  Rigidbody& body = Body({});
  body.useGravity = false;
  body.angularVelocity = {0, Mathf::PI, 0};  // half a turn a second
  harness.AdvanceTime(0.5);
  ExpectNear(body.transform().forward(), {1, 0, 0}, 1e-3f);
  harness.AdvanceTime(0.5);
  ExpectNear(body.transform().forward(), {0, 0, -1}, 1e-3f);
}

TEST_F(RigidbodyTest, SwitchedOffOrInactiveBodiesStayPut) {
  Rigidbody& off = Body({0, 5, 0});
  off.SetEnabled(false);
  Rigidbody& hidden = Body({1, 5, 0});
  hidden.sceneObject().SetActive(false);
  harness.AdvanceTime(0.5);
  EXPECT_FLOAT_EQ(off.transform().position().y, 5);
  EXPECT_FLOAT_EQ(hidden.transform().position().y, 5);
  off.SetEnabled(true);
  harness.AdvanceTime(0.1);
  EXPECT_LT(off.transform().position().y, 5);
}

}  // namespace
}  // namespace engine
