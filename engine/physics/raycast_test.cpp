/*
 * Checks ray casts against colliders placed in a test scene: which collider is met, how far away
 * and with which normal, and how masks, enabling, parents and changed transforms affect the
 * answer. The single tests share a fixture that can supply a box in front of a ball, and often
 * reduce a cast to the name of what it met. Shape geometry is driven by a table: each row holds a
 * closure that builds its collider in the fixture, a ray and the expected hit, and one
 * parameterised test casts and compares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_test_support.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

using physics_test::ExpectNear;
using physics_test::Pose;

class RaycastTest : public physics_test::PhysicsTest {
 protected:
  // A unit box at (0, 0, 5) and a ball of radius 1 at (0, 0, 10): a ray up +z from the origin meets the
  // box's front face at 4.5 and the ball at 9.
  BoxCollider& NearBox() { return Add<BoxCollider>("near", {{0, 0, 5}}); }
  SphereCollider& FarBall() {
    SphereCollider& ball = Add<SphereCollider>("far", {{0, 0, 10}});
    ball.radius = 1;
    return ball;
  }
  // Casts from the origin along +z with no distance limit. The names in a test must differ, and
  // none may be "nothing", which stands for a miss.
  std::string NearestName(LayerMask mask = LayerMask::DefaultRaycastLayers()) {
    RaycastHit hit;
    if (!Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, Physics::kInfinity, mask)) return "nothing";
    return hit.collider->name();
  }
};

TEST_F(RaycastTest, TheNearestHitAndAllHitsNearestFirst) {
  // The far ball is added first, so the order of the hits must come from their distance and not
  // from the order of adding.
  FarBall();
  NearBox();
  RaycastHit hit;
  // The direction has length 2, yet the distance is expected in world units: 4.5, not 2.25.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 2}), hit));
  EXPECT_EQ(hit.collider->name(), "near");
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  ExpectNear(hit.point, {0, 0, 4.5f});
  ExpectNear(hit.normal, {0, 0, -1});
  // With no rigid body above the box, the hit's transform is the collider's own.
  EXPECT_EQ(hit.transform(), &hit.collider->transform());

  std::vector<RaycastHit> all = Physics::RaycastAll(Vector3::zero(), Vector3::forward());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->name(), "near");
  EXPECT_EQ(all[1].collider->name(), "far");
  EXPECT_FLOAT_EQ(all[1].distance, 9);
  ExpectNear(all[1].normal, {0, 0, -1});

  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.4f));
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.5f));  // the limit is inclusive
  // A limit of 5 reaches the box at 4.5 but not the ball at 9.
  EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 5).size(), 1u);
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::back()));
  // A zero direction is answered as a miss.
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero()));
}

TEST_F(RaycastTest, LayersOutsideTheMaskAreSkipped) {
  BoxCollider& near = NearBox();
  FarBall();
  // The layer changes after the collider was added, so a cast has to go by the object's present
  // layer.
  near.sceneObject().layer = 8;
  EXPECT_EQ(NearestName(), "near");
  EXPECT_EQ(NearestName(LayerMask::Of(8)), "near");
  EXPECT_EQ(NearestName(LayerMask{~LayerMask::Of(8).value}), "far");
  EXPECT_EQ(NearestName(LayerMask::Nothing()), "nothing");
  near.sceneObject().layer = LayerMask::kIgnoreRaycastLayer;
  EXPECT_EQ(NearestName(), "far");
  EXPECT_EQ(NearestName(LayerMask::Everything()), "near");
  // RaycastAll is called without a mask here and still leaves out the box on the ignored layer, so
  // only the ball remains.
  EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), Vector3::forward()).size(), 1u);
}

TEST_F(RaycastTest, OnlyEnabledCollidersOfActiveObjectsAreHit) {
  SceneObject& parent = Place("parent", {});
  // The box sits on a child, so that switching the parent off tests inherited inactivity while the
  // collider itself stays enabled.
  BoxCollider& near = parent.CreateChild("near").AddComponent<BoxCollider>();
  near.transform().SetLocalPosition({0, 0, 5});
  FarBall();
  EXPECT_EQ(NearestName(), "near");

  near.SetEnabled(false);
  EXPECT_EQ(NearestName(), "far");
  near.SetEnabled(true);
  EXPECT_EQ(NearestName(), "near");

  parent.SetActive(false);
  EXPECT_EQ(NearestName(), "far");
  RaycastHit own;
  // Asking the collider directly must also miss while its parent is inactive, not just the query
  // over the whole world.
  EXPECT_FALSE(near.Raycast(Ray(Vector3::zero(), Vector3::forward()), own, 100));
  parent.SetActive(true);
  EXPECT_TRUE(near.Raycast(Ray(Vector3::zero(), Vector3::forward()), own, 100));

  // The child goes with its parent, so `near` must not be used past this line.
  DestroyImmediate(parent);
  EXPECT_EQ(NearestName(), "far");
}

TEST_F(RaycastTest, ARayFromInsideAColliderPassesIt) {
  Add<BoxCollider>("room", {{0, 0, 0}, {}, {4, 4, 4}});
  // With the default radius of 0.5 the ball spans z 0.5 to 1.5, within the room's -2 to 2.
  SphereCollider& ball = Add<SphereCollider>("ball", {{0, 0, 1}});
  FarBall();
  // Inside the room and the ball: only the far ball is met, at 10 - 1.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 1}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->name(), "far");
  EXPECT_FLOAT_EQ(hit.distance, 8);
  EXPECT_EQ(Physics::RaycastAll(Vector3{0, 0, 1}, Vector3::forward()).size(), 1u);
  // From inside the room alone, the ball is met.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, -1}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider.Get(), &ball);
  // The ball's front is at 1 - 0.5 = 0.5, which is 1.5 from the start at -1.
  EXPECT_FLOAT_EQ(hit.distance, 1.5f);
}

// One row of the table. The direction need not be unit, and the normal is not compared when a miss
// is expected.
struct ShapeCase {
  std::string name;
  std::function<void(physics_test::PhysicsTest&)> build;
  Vector3 origin, direction;
  std::optional<float> distance;  // none: a miss
  Vector3 normal;
};

// A quarter turn about y carries +z onto +x, and one about x carries up onto +z.
const Quaternion kQuarterAboutY = Quaternion::Euler(0, 90, 0);
const Quaternion kQuarterAboutX = Quaternion::Euler(90, 0, 0);

// The builders return closures that run later, inside the test, so they capture their arguments by
// value: references to the parameters would dangle by then.
std::vector<ShapeCase> ShapeCases() {
  auto box = [](Pose pose, Vector3 center, Vector3 size) {
    return [=](physics_test::PhysicsTest& t) {
      BoxCollider& b = t.Add<BoxCollider>("box", pose);
      b.center = center;
      b.size = size;
    };
  };
  auto ball = [](Pose pose, Vector3 center, float radius) {
    return [=](physics_test::PhysicsTest& t) {
      SphereCollider& s = t.Add<SphereCollider>("ball", pose);
      s.center = center;
      s.radius = radius;
    };
  };
  // The axis is 0, 1 or 2 for x, y or z. The height includes the round ends: height 2 about y
  // reaches from -1 to 1, which is why a ray at y = 1.01 misses.
  auto capsule = [](Pose pose, int axis, float height, float radius) {
    return [=](physics_test::PhysicsTest& t) {
      CapsuleCollider& c = t.Add<CapsuleCollider>("capsule", pose);
      c.direction = axis;
      c.height = height;
      c.radius = radius;
    };
  };
  auto plane = [](Pose pose, bool infinite, Vector2 size) {
    return [=](physics_test::PhysicsTest& t) {
      PlaneCollider& p = t.Add<PlaneCollider>("plane", pose);
      p.infinite = infinite;
      p.size = size;
    };
  };
  const Vector3 o{0, 0, 0}, fwd{0, 0, 1};
  // A ray along (0, -1, 1) from height 5 moves 5 forward while it falls 5, so it travels 5 x
  // sqrt(2), about 7.07.
  const float diagonal = 5 * std::sqrt(2.0f);
  // Distances follow from size times scale: ScaledBox is 1 x 6 deep, so its near face is at 5 - 3
  // = 2. A box of zero depth is still met, from either side, with the normal turned towards the
  // ray.
  return {
      {"BoxOffCentre", box({{0, 0, 5}}, {0, 0, 1}, {1, 1, 1}), o, fwd, 5.5f, {0, 0, -1}},
      // Turned a quarter about y, the box's long x side lies along z: its near face is at 5 - 2.
      {"TurnedBox", box({{0, 0, 5}, kQuarterAboutY}, {}, {4, 1, 1}), o, fwd, 3.0f, {0, 0, -1}},
      {"ScaledBox", box({{0, 0, 5}, {}, {1, 1, 6}}, {}, {1, 1, 1}), o, fwd, 2.0f, {0, 0, -1}},
      {"BoxFromItsSide", box({{0, 0, 5}, {}, {2, 1, 1}}, {}, {1, 1, 1}), {-5, 0, 5}, {1, 0, 0}, 4.0f, {-1, 0, 0}},
      {"FlatBoxFromTheFront", box({{0, 0, 5}}, {}, {2, 2, 0}), o, fwd, 5.0f, {0, 0, -1}},
      {"FlatBoxFromBehind", box({{0, 0, 5}}, {}, {2, 2, 0}), {0, 0, 10}, {0, 0, -1}, 5.0f, {0, 0, 1}},
      {"FlatBoxBeside", box({{0, 0, 5}}, {}, {2, 2, 0}), {1.5f, 0, 0}, fwd, std::nullopt, {}},
      {"Ball", ball({{0, 0, 5}}, {}, 1), o, fwd, 4.0f, {0, 0, -1}},
      // A scaled ball stays round, its radius grown by the largest scale: 1 x 2.
      {"ScaledBall", ball({{0, 0, 5}, {}, {2, 1, 1}}, {}, 1), o, fwd, 3.0f, {0, 0, -1}},
      {"BallGrazed", ball({{0, 0, 5}}, {}, 1), {1.01f, 0, 0}, fwd, std::nullopt, {}},
      {"CapsuleSide", capsule({{0, 0, 5}}, 1, 2, 0.5f), o, fwd, 4.5f, {0, 0, -1}},
      {"CapsuleTopEnd", capsule({{0, 0, 5}}, 1, 2, 0.5f), {0, 10, 5}, {0, -1, 0}, 9.0f, {0, 1, 0}},
      {"CapsuleAlongZ", capsule({{0, 0, 5}}, 2, 4, 0.5f), o, fwd, 3.0f, {0, 0, -1}},
      {"CapsuleTurned", capsule({{0, 0, 5}, kQuarterAboutX}, 1, 4, 0.5f), o, fwd, 3.0f, {0, 0, -1}},
      {"CapsuleMissedAboveItsEnd", capsule({{0, 0, 5}}, 1, 2, 0.5f), {0, 1.01f, 0}, fwd, std::nullopt, {}},
      {"FloorFromAbove", plane({}, true, {}), {0, 5, 0}, {0, -1, 1}, diagonal, {0, 1, 0}},
      {"FloorFromBelow", plane({}, true, {}), {0, -5, 0}, {0, 1, 0}, std::nullopt, {}},
      {"BoundedFloorInside", plane({}, false, {2, 2}), {0.5f, 5, 0.5f}, {0, -1, 0}, 5.0f, {0, 1, 0}},
      {"BoundedFloorOutside", plane({}, false, {2, 2}), {3, 5, 0}, {0, -1, 0}, std::nullopt, {}},
      // Turned a quarter about x the plane faces +z: met from the front only.
      {"WallFromTheFront", plane({{0, 0, 5}, kQuarterAboutX}, true, {}), {0, 0, 10}, {0, 0, -1}, 5.0f, {0, 0, 1}},
      {"WallFromBehind", plane({{0, 0, 5}, kQuarterAboutX}, true, {}), o, fwd, std::nullopt, {}},
  };
}

// WithParamInterface adds the table row to the existing fixture, so the rows build their shapes
// with the same helpers as the other tests.
class ShapeHits : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeHits, MeetTheShapeWhereWorkedOutByHand) {
  const ShapeCase& c = GetParam();
  c.build(*this);
  RaycastHit hit;
  const bool met = Physics::Raycast(c.origin, c.direction, hit);
  // This must stop the test on a mismatch: past it, a hit implies that c.distance holds a value,
  // which the lines below read.
  ASSERT_EQ(met, c.distance.has_value());
  if (!met) return;
  EXPECT_NEAR(hit.distance, *c.distance, 1e-4f);
  // The direction is normalised because the distance is in world units and some rows give a longer
  // one.
  ExpectNear(hit.point, c.origin + c.direction.normalized() * *c.distance);
  ExpectNear(hit.normal, c.normal);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeHits, ::testing::ValuesIn(ShapeCases()),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Moves the parent, scales it, then edits the size field directly. Each change must show in the
// very next cast, so a pose or shape kept from the one before would fail here.
TEST_F(RaycastTest, CollidersFollowTheirTransforms) {
  SceneObject& rig = Place("rig", {});
  BoxCollider& box = rig.CreateChild("box").AddComponent<BoxCollider>();
  box.transform().SetLocalPosition({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);

  rig.transform().SetPosition({0, 0, 2});
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  // The box's centre is now at 2 + 5 = 7 and its front half a unit nearer.
  EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  rig.transform().SetLocalScale({1, 1, 3});  // the child moves to 2 + 15 and grows to 3 deep
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_FLOAT_EQ(hit.distance, 15.5f);
  box.size = {1, 1, 2};
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  // The depth is 2 x 3 = 6 about the centre at 17, so the front is at 17 - 3.
  EXPECT_FLOAT_EQ(hit.distance, 14);
}

TEST_F(RaycastTest, BoundsHoldTheTurnedAndScaledShape) {
  BoxCollider& box = Add<BoxCollider>("box", {{1, 2, 3}, kQuarterAboutY, {2, 1, 1}});
  box.size = {1, 2, 4};
  // x (2 wide after scale) turns onto z, z (4 deep) onto x.
  ExpectNear(box.bounds().center, {1, 2, 3});
  ExpectNear(box.bounds().size(), {4, 2, 2});
  // Around the centre the box spans x from -1 to 3 and z from 2 to 4, so 2.9 lies inside and 4.1
  // outside.
  EXPECT_TRUE(box.bounds().Contains({2.9f, 2, 3}));
  EXPECT_FALSE(box.bounds().Contains({1, 2, 4.1f}));

  CapsuleCollider& capsule = Add<CapsuleCollider>("capsule", {{0, 0, 0}});
  // Both default capsules are 2 high, round ends included, and 1 wide.
  ExpectNear(capsule.bounds().size(), {1, 2, 1});
  CharacterController& character = Add<CharacterController>("character", {{0, 0, 0}});
  ExpectNear(character.bounds().size(), {1, 2, 1});
}

// The collider is on a child and the body on its parent: the hit keeps the part as its collider,
// but its transform and rigid body are the parent's.
TEST_F(RaycastTest, AHitNamesTheRigidBodyAboveItsCollider) {
  SceneObject& body = Place("body", {{0, 0, 5}});
  body.AddComponent<Rigidbody>();
  body.CreateChild("part").AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->name(), "part");
  EXPECT_EQ(hit.transform(), &body.transform());
  EXPECT_EQ(hit.rigidbody(), body.GetComponent<Rigidbody>());
}

TEST_F(RaycastTest, RaysHitTheCharacterColliderFromOutsideOnly) {
  Add<CharacterController>("character", {{0, 0, 5}});
  FarBall();
  EXPECT_EQ(NearestName(), "character");
  RaycastHit hit;
  // This ray starts inside the character. At y = 0.5 it still passes within the far ball's radius
  // of 1.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0.5f, 5}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->name(), "far");
}

}  // namespace
}  // namespace engine
