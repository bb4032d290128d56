/*
 * Checks the rectangle maths against rectangles worked out by hand: a table of placements, then
 * the setters that edit a placement, then the edge rules of Rect. Floats are compared exactly,
 * which works because the inputs are whole numbers and halves whose results have exact binary
 * forms.
 */
#include "engine/ui/rect.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::RectPlacement;
using engine::Vector2;

// The five vectors stand in the order of RectPlacement's fields, because the test fills that
// struct by position.
struct PlacementCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // inside a parent at (100, 50) of 400 x 200
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, PlacesTheRectangleExactly) {
  const PlacementCase& c = GetParam();
  RectPlacement p{c.anchorMin, c.anchorMax, c.pivot, c.position, c.size};
  // For "centred moved" the anchors meet at (300, 150), the offset moves the pivot to (310, 130),
  // and half the size taken off gives the corner (260, 110).
  EXPECT_EQ(p.Place({100, 50, 400, 200}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        PlacementCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        PlacementCase{"centred moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {260, 110, 100, 40}},
        PlacementCase{"lower left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 40}, {300, 150, 100, 40}},
        PlacementCase{"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {110, 220, 50, 20}},
        PlacementCase{"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 20}, {445, 55, 50, 20}},
        PlacementCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        PlacementCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {115, 70, 380, 160}},
        PlacementCase{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
        PlacementCase{"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {300, 50, 200, 200}},
        PlacementCase{"pivot outside", {0.5f, 0.5f}, {0.5f, 0.5f}, {2, 0.5f}, {0, 0}, {10, 10}, {280, 145, 10, 10}}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names may hold only letters, digits and underscores, so "top bar" becomes top_bar;
      // two cases must not end up with the same name. The cast matters because isalnum is
      // undefined for negative char values.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(Placement, OffsetsMoveTheEdgesAndKeepTheOthers) {
  RectPlacement p{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  p.SetOffsetMin({10, 20});
  // The first call left sizeDelta (-10, -20) and anchoredPosition (5, 10); this one makes them
  // (-40, -60) and (-10, -10), and the lower-left edges stay at (10, 20).
  p.SetOffsetMax({-30, -40});
  EXPECT_EQ(p.offsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(p.offsetMax(), (Vector2{-30, -40}));
  EXPECT_EQ(p.Place({0, 0, 400, 200}), (Rect{10, 20, 360, 140}));
}

TEST(Placement, SizeAndEdgeInsets) {
  RectPlacement p{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  // The anchors already span half of 400, so sizeDelta.x becomes 250 - 200 = 50.
  p.SetSizeWithCurrentAnchors(0, 250, {400, 200});
  EXPECT_EQ(p.Place({0, 0, 400, 200}).width, 250);

  RectPlacement q;
  q.SetInsetAndSizeFromParentEdge(RectPlacement::Edge::Top, 15, 30);
  q.SetInsetAndSizeFromParentEdge(RectPlacement::Edge::Left, 5, 60);
  EXPECT_EQ(q.Place({0, 0, 400, 200}), (Rect{5, 155, 60, 30}));
  // Reuses q on purpose: each call replaces the anchors, size and position of its axis, so nothing
  // of Left remains and x is 400 - 5 - 60 = 335.
  q.SetInsetAndSizeFromParentEdge(RectPlacement::Edge::Right, 5, 60);
  q.SetInsetAndSizeFromParentEdge(RectPlacement::Edge::Bottom, 0, 10);
  EXPECT_EQ(q.Place({0, 0, 400, 200}), (Rect{335, 0, 60, 10}));
}

TEST(RectValue, ContainsTakesLowerEdgesOnly) {
  Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({9.99f, 5}));
  EXPECT_FALSE(r.Contains({10, 5}));
  EXPECT_FALSE(r.Contains({5, -0.01f}));
  EXPECT_EQ(Rect::Intersect(r, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
  EXPECT_EQ(Rect::Intersect(r, {20, 20, 1, 1}).width, 0);
}

}  // namespace
