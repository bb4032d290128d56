/*
 * Checks the line's point list, the values a drawing reads from it, and texture scrolling on the
 * renderer's own material. The fixture is built anew for each test, so every test starts with a
 * new object and an empty line.
 */
#include "engine/world/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

class LineRendererTest : public ::testing::Test {
 protected:
  // Members are initialised in this order: the object needs the harness's scene, and the line
  // needs the object.
  testing_support::EngineHarness harness;
  SceneObject& pointer = harness.scene().CreateObject("Pointer");
  LineRenderer& line = pointer.AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, PositionsAreSetByIndexOrAllAtOnce) {
  line.SetPositionCount(3);
  EXPECT_EQ(line.GetPosition(2), Vector3::zero()) << "new positions start at the origin";
  line.SetPosition(0, {0, 1, 0});
  line.SetPosition(2, {0, 0, 5});
  // Index 3 is one past the last of three; the comparison below shows that the refused call
  // changed nothing.
  line.SetPosition(3, {9, 9, 9});
  EXPECT_TRUE(harness.Log().Contains("position 3 is outside its 3 positions"));
  EXPECT_EQ(line.GetPositions(), (std::vector<Vector3>{{0, 1, 0}, {0, 0, 0}, {0, 0, 5}}));
  line.SetPositionCount(2);
  EXPECT_EQ(line.GetPositions(), (std::vector<Vector3>{{0, 1, 0}, {0, 0, 0}})) << "the last ones are dropped";

  std::vector<Vector3> curve;
  // The end is included, so there are 101 points and index 100 is the last.
  for (int i = 0; i <= 100; ++i) curve.push_back({0, 0, static_cast<float>(i)});
  line.SetPositions(curve);
  EXPECT_EQ(line.positionCount(), 101);
  EXPECT_EQ(line.GetPosition(100), Vector3(0, 0, 100));
  line.SetPositions({});
  EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(LineRendererTest, ADrawingGetsWorldPointsWidthsAndColoursAlongTheLine) {
  pointer.transform().SetLocalPosition({1, 0, 0});
  // A quarter turn about y takes local +z to world +x, so (0, 0, 2) becomes (2, 0, 0), and the
  // object's position makes it (3, 0, 0).
  pointer.transform().SetLocalEulerAngles({0, 90, 0});
  line.SetPositions({{0, 0, 0}, {0, 0, 2}});
  EXPECT_EQ(line.WorldPositions()[1], Vector3(0, 0, 2)) << "world space: as given";
  line.useWorldSpace = false;
  EXPECT_EQ(line.WorldPositions()[0], Vector3(1, 0, 0));
  EXPECT_EQ(line.WorldPositions()[1], Vector3(3, 0, 0)) << "its own space turns and moves with the object";
  EXPECT_EQ(line.bounds().size(), Vector3(2, 0, 0));

  line.startWidth = 0.2f;
  line.endWidth = 0;
  line.widthMultiplier = 2;
  line.startColor = Color::red();
  line.endColor = Color::blue();
  EXPECT_FLOAT_EQ(line.WidthAt(0), 0.4f);
  // Halfway from 0.2 to 0 is 0.1, doubled by the multiplier to 0.2.
  EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.2f);
  EXPECT_EQ(line.ColorAt(0.5f), Color(0.5f, 0, 0.5f, 1));
}

TEST_F(LineRendererTest, ItsOwnMaterialsTextureScrollsWhileTheSharedOneStays) {
  auto shared = std::make_shared<Material>("laser", "Unlit/Texture");
  line.SetSharedMaterial(shared);
  // The teleport line's scroll: the offset moves back by 2 per second of game time.
  for (int frame = 0; frame < 30; ++frame) {
    harness.Step();
    if (!line.enabled()) continue;
    // The first material() call makes the renderer's copy and later calls return it, so the
    // offsets add up across frames.
    Vector2 offset = line.material()->mainTextureOffset();
    offset.x -= 2 * Time::deltaTime();
    line.material()->SetMainTextureOffset(offset);
  }
  // An offset of -1 at 2 per second means half a second over 30 steps, or 1/60 second each; the
  // tolerance takes up rounding in the sum.
  EXPECT_NEAR(line.material()->mainTextureOffset().x, -1.0f, 1e-4f);
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
  line.SetEnabled(false);
  EXPECT_FALSE(line.isVisible());
}

}  // namespace
}  // namespace engine
