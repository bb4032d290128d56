#include "vr/controls/teleport_controller.h"

#include <optional>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "engine/world/line_renderer.h"
#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr::Controls {
namespace {

using engine::Vector3;
using vr_test::ExpectNear;

// A driver that aims and lands when told.
class AimedTeleport : public TeleportController {
 public:
  using TeleportController::CastLine;
  using TeleportController::Teleport;
};

// The teleport's own object carries the line and its child "End" is the marker; the ray starts at the
// controller, whose pose each case sets.
class TeleportTest : public vr_test::VrTest {
 protected:
  void Build() {
    engine::SceneObject& rig = Object("Teleport");
    line = &rig.AddComponent<engine::LineRenderer>();
    line->SetSharedMaterial(std::make_shared<engine::Material>("Line"));
    end = &rig.CreateChild("End");
    controller = &Object("Controller");
    teleport = &rig.AddComponent<AimedTeleport>();
    teleport->rayTransform = controller;
    TeleportController::OnTeleport.AddListener([this](Vector3 p) { landed.push_back(p); });
    TeleportController::OnSnapTeleport.AddListener([this](Vector3 p) { snapped.push_back(p); });
    harness.Step();
  }
  void Aim(Vector3 origin, Vector3 forward) {
    controller->transform().SetPosition(origin);
    controller->transform().SetForward(forward);
    teleport->CastLine();
  }
  Vector3 Point(int index) const { return line->GetPosition(index); }

  engine::LineRenderer* line = nullptr;
  engine::SceneObject* end = nullptr;
  engine::SceneObject* controller = nullptr;
  AimedTeleport* teleport = nullptr;
  std::vector<Vector3> landed;
  std::vector<Vector3> snapped;
};

// The curve through P0, P1, P2 has 101 points: t = i / 100 for i < 100, then P2. Its middle point (t = 0.5)
// is 0.25 P0 + 0.5 P1 + 0.25 P2.
struct CurveCase {
  const char* name;
  Vector3 origin;
  Vector3 forward;
  bool wall;        // a wall whose face is the plane z = 5
  bool floor;
  bool ball;        // a ball below the far point, off to its side
  Vector3 control;  // P1
  Vector3 landing;  // P2
};

TEST_F(TeleportTest, TheCurveEndsWhereTheRaysMeetTheFloorOrTheWall) {
  const CurveCase cases[] = {
      // Down at 45 degrees: the floor hit at z = 1.5, the control point one unit above it.
      {"floor ahead", {0, 1.5f, 0}, {0, -1, 1}, false, true, false, {0, 1, 1.5f}, {0, 0, 1.5f}},
      // Level: nothing within 10, so the far point (0, 1.5, 10) drops onto the floor; it is higher than one
      // unit above the floor, so it is the control point.
      {"past the reach", {0, 1.5f, 0}, {0, 0, 1}, false, true, false, {0, 1.5f, 10}, {0, 0, 10}},
      // Level at 0.5: the far point is lower than one unit above the floor, so the floor hit plus its normal.
      {"low past the reach", {0, 0.5f, 0}, {0, 0, 1}, false, true, false, {0, 1, 10}, {0, 0, 10}},
      // The wall at z = 5: the landing is on the floor below 0.2 in front of it, its control point one unit up.
      {"wall", {0, 1.5f, 0}, {0, 0, 1}, true, true, false, {0, 1, 4.8f}, {0, 0, 4.8f}},
      // No floor below the wall: the curve ends on the wall, pulled one unit off its face.
      {"wall without floor", {0, 1.5f, 0}, {0, 0, 1}, true, false, false, {0, 1.5f, 4}, {0, 1.5f, 5}},
      // The far point drops onto a ball (centre (0.9, 0, 10), radius 1) at a slant: its hit (0, 0.43589, 10)
      // has the normal (-0.9, 0.43589, 0), so the floor below (-0.18, 0.0872, 10) is the landing, and the
      // falling control point of that floor hit is the far point.
      {"slant below the far point", {0, 1.5f, 0}, {0, 0, 1}, false, true, true, {0, 1.5f, 10}, {-0.18f, 0, 10}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness.Restart();
    ResetStatics();
    landed.clear();
    snapped.clear();
    if (c.floor) Floor();
    if (c.wall) Box("Wall", {0, 2, 5.5f}, {10, 4, 1});
    if (c.ball) Object("Ball", {0.9f, 0, 10}).AddComponent<engine::SphereCollider>().radius = 1;
    Build();
    Aim(c.origin, c.forward);

    ASSERT_TRUE(teleport->IsLineShown());
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(end->activeSelf());
    ASSERT_EQ(line->positionCount(), 101);
    ExpectNear(Point(0), c.origin);
    ExpectNear(Point(100), c.landing, 1e-3f);
    ExpectNear(Point(50), c.origin * 0.25f + c.control * 0.5f + c.landing * 0.25f, 1e-3f);
    ExpectNear(end->transform().position(), c.landing, 1e-3f);

    teleport->Teleport();
    ASSERT_EQ(landed.size(), 1u);
    ASSERT_EQ(snapped.size(), 1u);
    ExpectNear(landed[0], c.landing, 1e-3f);
    ExpectNear(snapped[0], c.landing, 1e-3f);
    EXPECT_FALSE(line->enabled()) << "the teleport hides the line";
    EXPECT_FALSE(end->activeSelf());
  }
}

TEST_F(TeleportTest, WithNowhereToLandTheLineHidesAndTeleportRaisesNothing) {
  Build();
  teleport->Teleport();
  EXPECT_TRUE(landed.empty()) << "nothing aimed at yet";

  Aim({0, 1.5f, 0}, {0, 0, 1});  // no floor at all
  EXPECT_FALSE(teleport->IsLineShown());
  EXPECT_FALSE(line->enabled());
  EXPECT_FALSE(end->activeSelf());
  teleport->Teleport();
  EXPECT_TRUE(landed.empty());
  EXPECT_TRUE(snapped.empty());
}

// The landing point (0, 0, 1.5) of a 45-degree aim from (0, 1.5, 0), snapped to the points that are on.
struct SnapCase {
  const char* name;
  std::vector<Vector3> points;
  std::vector<bool> active;      // switched on when the scene starts
  std::vector<bool> activeLater;  // switched on when aiming
  Vector3 landing;
};

TEST_F(TeleportTest, TheLandingSnapsToTheNearestSnapPointWithinReach) {
  const SnapCase cases[] = {
      {"none in reach", {{0, 0, 2.71f}}, {true}, {true}, {0, 0, 1.5f}},
      {"the only one", {{1, 0, 1.5f}}, {true}, {true}, {1, 0, 1.5f}},
      {"the later one is nearer", {{1, 0, 1.5f}, {0, 0.3f, 2.2f}}, {true, true}, {true, true}, {0, 0.3f, 2.2f}},
      {"equal distances keep the earlier", {{0.7f, 0, 1.5f}, {-0.7f, 0, 1.5f}}, {true, true}, {true, true}, {0.7f, 0, 1.5f}},
      {"one switched off is ignored", {{0.2f, 0, 1.5f}, {1, 0, 1.5f}}, {true, true}, {false, true}, {1, 0, 1.5f}},
      {"off at the start is never found", {{0.2f, 0, 1.5f}}, {false}, {true}, {0, 0, 1.5f}},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness.Restart();
    ResetStatics();
    landed.clear();
    Floor();
    std::vector<engine::SceneObject*> points;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      points.push_back(&SnapPoint("Snap" + std::to_string(i), c.points[i]));
      points.back()->SetActive(c.active[i]);
    }
    Build();
    for (std::size_t i = 0; i < points.size(); ++i) points[i]->SetActive(c.activeLater[i]);
    Aim({0, 1.5f, 0}, {0, -1, 1});
    ExpectNear(Point(100), c.landing);
    ExpectNear(end->transform().position(), c.landing);
    teleport->Teleport();
    ASSERT_EQ(landed.size(), 1u);
    ExpectNear(landed[0], c.landing);
  }
}

TEST_F(TeleportTest, ForceTeleportLandsOnHeightZeroAndHidesEveryLine) {
  Floor();
  Build();
  Aim({0, 1.5f, 0}, {0, -1, 1});
  ASSERT_TRUE(line->enabled());
  TeleportController::ForceTeleport({3, 5, 4}, engine::Quaternion::Euler(0, 90, 0));
  ASSERT_EQ(landed.size(), 1u);
  ExpectNear(landed[0], {3, 0, 4});
  EXPECT_TRUE(snapped.empty()) << "only OnTeleport";
  EXPECT_TRUE(harness.Log().Contains("Force teleport"));
  EXPECT_FALSE(line->enabled());
  EXPECT_FALSE(end->activeSelf());
}

TEST_F(TeleportTest, TheShownLineScrollsItsTextureTwoUnitsPerSecond) {
  Floor();
  Build();
  Aim({0, 1.5f, 0}, {0, -1, 1});
  harness.Step(30);  // half a second
  EXPECT_NEAR(line->sharedMaterial()->mainTextureOffset().x, -1.0f, 1e-3f);
  teleport->Teleport();
  harness.Step(30);
  EXPECT_NEAR(line->sharedMaterial()->mainTextureOffset().x, -1.0f, 1e-3f) << "a hidden line stays still";
}

TEST_F(TeleportTest, ADestroyedTeleportNoLongerHearsTeleports) {
  Floor();
  Build();
  Aim({0, 1.5f, 0}, {0, -1, 1});
  engine::DestroyImmediate(*teleport);
  TeleportController::ForceTeleport({1, 0, 1}, {});
  EXPECT_TRUE(line->enabled()) << "nobody hid it";
  EXPECT_EQ(landed.size(), 1u);
}

}  // namespace
}  // namespace KestrionCommons::Vr::Controls
