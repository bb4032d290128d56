/*
 * Checks canvas scaling and layout by building small UI scenes, bringing their layout up to date
 * and comparing rectangles with sums worked out by hand. Many tests load JSON through a fixture
 * with a 1000 x 1000 screen; the rest build their objects directly in a harness scene. Layout
 * groups move their children only during a canvas update or a forced rebuild, so a test that
 * changes a row must run one of these before it reads the result. Screen rectangles hold the lower
 * left corner and the size, with y growing upwards, so stacked rows have falling y values. The
 * last tests compare a list laid out earlier with a new one, and look at which rows a mask lets
 * through.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "engine/ui/system.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using engine::Rect;
using engine::Vector2;

// One row of the scale factor table. The two modes are plain ints, cast to the scaler's enums in
// the test body, and `what` serves both as the printed value and as the source of the test's name.
struct ScalerCase {
  const char* what;
  Vector2 screen;
  int mode;       // CanvasScaler::ScaleMode
  int matchMode;  // CanvasScaler::ScreenMatchMode
  float match;
  float expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScalerCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.what; }

class Scaler : public ::testing::TestWithParam<ScalerCase> {};

// The reference resolution is 1080 x 1920, so a 2160 x 1920 screen has ratios of 2 across and 1
// down. Matching width gives 2 and matching height gives 1. Halfway the logarithms are averaged,
// 2^(0.5 * 1 + 0.5 * 0) = 1.414, where a plain average would give 1.5. Expand takes the smaller
// ratio and shrink the larger.
TEST_P(Scaler, GivesTheScaleFactorOfTheScreen) {
  testing_support::EngineHarness harness;
  engine::UiSystem::Current().SetScreenSize(GetParam().screen);
  engine::SceneObject& o = harness.scene().CreateObject("Canvas");
  o.AddComponent<engine::Canvas>();
  auto& scaler = o.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = static_cast<engine::CanvasScaler::ScaleMode>(GetParam().mode);
  scaler.screenMatchMode = static_cast<engine::CanvasScaler::ScreenMatchMode>(GetParam().matchMode);
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = GetParam().match;
  // Set in every case, though only the constant pixel size case expects it back. The half width
  // case expects 0.5 and not 1, which shows that this factor is not multiplied into the screen
  // ratio.
  scaler.scaleFactor = 2;
  EXPECT_NEAR(o.GetComponent<engine::Canvas>()->EffectiveScaleFactor(), GetParam().expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, Scaler,
                         ::testing::Values(ScalerCase{"reference", {1080, 1920}, 1, 0, 0, 1},
                                           ScalerCase{"half width", {540, 960}, 1, 0, 0, 0.5f},
                                           ScalerCase{"wide match width", {2160, 1920}, 1, 0, 0, 2},
                                           ScalerCase{"wide match height", {2160, 1920}, 1, 0, 1, 1},
                                           ScalerCase{"wide halfway is logarithmic", {2160, 1920}, 1, 0, 0.5f, std::sqrt(2.0f)},
                                           ScalerCase{"expand", {2160, 1920}, 1, 1, 0, 1},
                                           ScalerCase{"shrink", {2160, 1920}, 1, 2, 0, 2},
                                           ScalerCase{"constant pixel size", {2160, 1920}, 0, 0, 0, 2}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, and the names must be unique within the suite. "half
                           // width" becomes "half_width", so two labels that differ only in
                           // punctuation would clash.
                           std::string name = info.param.what;
                           // The cast is needed because std::isalnum is undefined for negative
                           // values, which a plain char can hold.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// Gives each test its own engine and UI driver, with helpers that write the scene JSON. Tests that
// need another hierarchy than Canvas/Panel load their own text through the same driver.
class Layout : public ::testing::Test {
 protected:
  Layout() : ui_(harness_, {1000, 1000}) {}

  // A 400 x 300 panel in the middle of a 1000 x 1000 screen, with the given components and children.
  void Panel(const std::string& components, const std::string& children) {
    // `components` follows the RectTransform after a comma, so it must hold at least one
    // component; `children` may be empty. The panel keeps its default anchors and is centred on
    // (500, 500), so it covers 300 to 700 across and 350 to 650 up, the base of the expected
    // numbers in the tests that use it.
    std::string json = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Panel", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 300]}}, )" +
                       components + R"(], "children": [)" + children + "]}]}]}";
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(ui_.LoadSceneText(json));
    engine::UiSystem::Current().UpdateCanvases();
  }
  // `extra` is pasted straight after the RectTransform's closing brace, so when it is not empty it
  // must begin with a comma, as in `, {"type": "LayoutElement"}`. Nothing is escaped, so names
  // must not hold quotes or backslashes.
  static std::string Child(const std::string& name, Vector2 size, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [)" +
           std::to_string(size.x) + "," + std::to_string(size.y) + "]}}" + extra + "]}";
  }
  // The path starts below the panel, so "A" stands for Canvas/Panel/A. It only reads where the
  // object is now and does not ask for a layout update.
  Rect At(const std::string& path) { return ui_.Find<engine::RectTransform>("Canvas/Panel/" + path)->GetScreenRect(); }

  // Declared before ui_ because members are constructed in this order and the driver is built on
  // the harness; the driver is also destroyed first.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
};

// Conversions between canvas units, local positions and pixels, with no layout group involved. The
// screen is half the reference in both directions, so one unit is half a pixel.
TEST_F(Layout, ScaledCanvasMapsUnitsToPixels) {
  // Replaces the fixture's 1000 x 1000 screen before the load, so the canvas is scaled for 500 x
  // 500.
  engine::UiSystem::Current().SetScreenSize({500, 500});
  ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1000, 1000]}}],
      "children": [{"name": "Box", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                    "pivot": [0, 1], "anchoredPosition": [100, -100], "sizeDelta": [200, 100], "localScale": [2, 1]}}]}]}]})"));
  // The static Screen must report the size that was given to the UI system.
  EXPECT_EQ(engine::Screen::width(), 500);
  auto* canvas = ui_.Find<engine::RectTransform>("Canvas");
  EXPECT_EQ(canvas->rect().size(), (Vector2{1000, 1000}));
  auto* box = ui_.Find<engine::RectTransform>("Canvas/Box");
  // The pivot lies 100 units right of and below the top left corner, which is pixel (50, 450). The
  // size of 200 x 100 units is doubled across by the scale and halved by the canvas, giving 200 x
  // 50 pixels, so the bottom is at 450 - 50 = 400.
  EXPECT_EQ(box->GetScreenRect(), (Rect{50, 400, 200, 50})) << "half-size canvas; the box's own scale doubles its width from its pivot";
  // The pivot is at (100, 900) units from the lower left corner, and the canvas centre is at (500,
  // 500).
  EXPECT_EQ(box->localPosition(), (Vector2{-400, 400})) << "its pivot, from the canvas centre";
  // Setting the local position must work back to the anchored one: the centre is 500 units right
  // of and below the top left anchor. The screen rectangle follows without a canvas update.
  box->SetLocalPosition({0, 0});
  EXPECT_EQ(box->anchoredPosition(), (Vector2{500, -500}));
  EXPECT_EQ(box->GetScreenRect(), (Rect{250, 200, 200, 50}));
}

// Neither size is controlled or expanded, so the rows keep their sizeDelta and only their
// positions are set. A's top is 650 - 20 = 630 and its bottom 580.
TEST_F(Layout, VerticalStacksFromTheTop) {
  Panel(R"({"type": "VerticalLayoutGroup", "fields": {"padding": {"left": 10, "top": 20}, "spacing": 5,
            "childForceExpandWidth": false, "childForceExpandHeight": false}})",
        Child("A", {100, 50}) + "," + Child("B", {80, 30}) + "," +
            R"({"name": "Off", "active": false, "components": [{"type": "RectTransform"}]},)" +
            Child("Free", {10, 10}, R"(, {"type": "LayoutElement", "fields": {"ignoreLayout": true}})") + "," + Child("C", {60, 40}));
  // The panel spans 300..700 by 350..650.
  EXPECT_EQ(At("A"), (Rect{310, 580, 100, 50}));
  // 580 less the spacing of 5 and the height of 30.
  EXPECT_EQ(At("B"), (Rect{310, 545, 80, 30}));
  // 545 - 5 - 40. The inactive child and the ignored one between B and C take up neither height
  // nor spacing; a counted empty row would put C 5 lower.
  EXPECT_EQ(At("C"), (Rect{310, 500, 60, 40}));
  // Still centred on the panel, at its default anchors: 500 - 5 on both axes.
  EXPECT_EQ(At("Free"), (Rect{495, 495, 10, 10})) << "ignored by the layout";
}

// The children's own size of 1 x 1 must not show anywhere, because the group controls both axes. A
// and C have no element and so prefer a width of 0.
TEST_F(Layout, HorizontalSharesTheWidthWhenItControlsSizes) {
  Panel(R"({"type": "HorizontalLayoutGroup", "fields": {"spacing": 10, "childControlWidth": true, "childControlHeight": true,
            "childForceExpandWidth": true, "childForceExpandHeight": true, "padding": {"left": 5, "right": 5}}})",
        Child("A", {1, 1}) + "," + Child("B", {1, 1}, R"(, {"type": "LayoutElement", "fields": {"preferredWidth": 90}})") + "," +
            Child("C", {1, 1}));
  // 390 inner width: B prefers 90; the 280 left after spacing is shared by the flexibility of all three.
  Rect a = At("A"), b = At("B"), c = At("C");
  // The inner 390 less two spacings of 10 is 370. Taking off B's preferred 90 leaves 280, and a
  // third of that, about 93.33, goes to each child.
  EXPECT_FLOAT_EQ(a.width, (370 - 90) / 3.0f);
  EXPECT_FLOAT_EQ(b.width, 90 + (370 - 90) / 3.0f);
  EXPECT_FLOAT_EQ(a.x, 305);
  EXPECT_FLOAT_EQ(b.x, a.xMax() + 10);
  // The right edge less its padding, 700 - 5. It holds only if the three widths and both spacings
  // use up the inner width exactly.
  EXPECT_FLOAT_EQ(c.xMax(), 695);
  // No padding above or below, so a child takes the panel's full height.
  EXPECT_EQ(a.height, 300);
}

// Across a column that sizes its rows: made to expand, a row takes the inner width whatever it prefers,
// down to its minimum (its element's, or its own group's); otherwise it takes what it prefers, up to
// the inner width.
class ColumnRows : public Layout, public ::testing::WithParamInterface<bool> {};

// Runs once with childForceExpandWidth on and once with it off, on the same four rows, so that the
// two results can be compared side by side.
TEST_P(ColumnRows, ExpandDownToTheirMinimum) {
  const bool expand = GetParam();
  struct Row {
    const char* name;
    const char* components;
    float expanded, unexpanded;
  };
  // With 300 inside, only Small differs: it fills 300 when expanded and takes its 120 otherwise.
  // Wide is cut from 600 to 300 both times. Min stays at 350, and Nested at the 340 that its own
  // group's padding needs, so both reach past the inner width.
  const Row rows[] = {
      {"Small", R"(, {"type": "LayoutElement", "fields": {"preferredWidth": 120}})", 300, 120},
      {"Wide", R"(, {"type": "LayoutElement", "fields": {"preferredWidth": 600}})", 300, 300},
      {"Min", R"(, {"type": "LayoutElement", "fields": {"minWidth": 350}})", 350, 350},
      {"Nested", R"(, {"type": "HorizontalLayoutGroup", "fields": {"padding": {"left": 340}}})", 340, 340},
  };
  std::string children;
  // Only the width is controlled by the column, so the rows keep their height of 20 and the
  // starting width of 1 is replaced.
  for (const Row& row : rows) children += (children.empty() ? "" : ",") + Child(row.name, {1, 20}, row.components);
  // 400 wide with 50 on each side: 300 inside.
  Panel(R"({"type": "VerticalLayoutGroup", "fields": {"padding": {"left": 50, "right": 50}, "childControlWidth": true,
            "childForceExpandWidth": )" + std::string(expand ? "true" : "false") + R"(, "childForceExpandHeight": false}})",
        children);
  for (const Row& row : rows) {
    const Rect at = At(row.name);
    EXPECT_EQ(at.width, expand ? row.expanded : row.unexpanded) << row.name;
    // The left edge is 300 + 50 for every row. A row that is too wide overflows to the right and
    // is not shifted to stay centred.
    EXPECT_EQ(at.x, 350) << row.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Expanded, ColumnRows, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Expanded") : std::string("NotExpanded"); });

// The block is 100 + 20 + 100 = 220 wide, which leaves 180 of the panel's 400. Half of that goes
// to the left, so A starts at 300 + 90 = 390.
TEST_F(Layout, MiddleCentreAlignmentCentresTheBlock) {
  Panel(R"({"type": "HorizontalLayoutGroup", "fields": {"childAlignment": 4, "spacing": 20,
            "childForceExpandWidth": false, "childForceExpandHeight": false}})",
        Child("A", {100, 40}) + "," + Child("B", {100, 60}));
  EXPECT_EQ(At("A"), (Rect{390, 480, 100, 40}));
  // Across the row each child is centred by its own height, not by that of the tallest: 500 - 30 =
  // 470 here, 500 - 20 = 480 for A.
  EXPECT_EQ(At("B"), (Rect{510, 470, 100, 60}));
}

// The grid sets both the size and the place of its children, so their own 1 x 1 is replaced by the
// cell size. The last of the five cells start a second row.
TEST_F(Layout, GridFillsRowsFromTheUpperLeft) {
  std::string cells;
  for (int i = 0; i < 5; ++i) cells += (i ? "," : "") + Child("C" + std::to_string(i), {1, 1});
  Panel(R"({"type": "GridLayoutGroup", "fields": {"cellSize": [100, 50], "spacing": [10, 20], "padding": {"left": 10, "top": 10}}})",
        cells);
  // 400 wide: three columns of 100 with 10 between (plus 10 padding) fit.
  EXPECT_EQ(At("C0"), (Rect{310, 590, 100, 50}));
  // Two steps of cell and spacing to the right: 310 + 2 * 110. A fourth column would need 10 + 4 *
  // 100 + 3 * 10 = 440, more than the panel has.
  EXPECT_EQ(At("C2"), (Rect{530, 590, 100, 50}));
  // One row down: 590 - 20 - 50. The vertical spacing is 20, unlike the 10 between columns.
  EXPECT_EQ(At("C3"), (Rect{310, 520, 100, 50}));
  EXPECT_EQ(At("C4"), (Rect{420, 520, 100, 50}));
}

// The content hangs from the top edge of the canvas and is stretched across it. Its starting
// height of 10 must be replaced within a single update, so the group's totals have to be known
// before the fitter applies them.
TEST_F(Layout, FitterGrowsContentToItsChildren) {
  ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [{"name": "Content", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 10]}},
       {"type": "VerticalLayoutGroup", "fields": {"spacing": 4, "padding": {"top": 6, "bottom": 6},
                                                   "childControlHeight": true, "childForceExpandHeight": false}},
       {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}],
     "children": [
       {"name": "A", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "fields": {"preferredHeight": 100}}]},
       {"name": "B", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "fields": {"preferredHeight": 50, "minHeight": 70}}]}]}]}]})"));
  engine::UiSystem::Current().UpdateCanvases();
  Rect content = ui_.Find<engine::RectTransform>("Canvas/Content")->GetScreenRect();
  // B counts with its minimum of 70, since a preferred height of 50 below it is raised. The pivot
  // is at the top, so the growth goes downwards and the top stays at 1000.
  EXPECT_EQ(content, (Rect{0, 1000 - 186, 1000, 186})) << "6 + 100 + 4 + 70 + 6";
  EXPECT_EQ(ui_.Find<engine::RectTransform>("Canvas/Content/B")->GetScreenRect(), (Rect{0, 820, 100, 70})) << "the width is its own: the group does not control it";
}

// The same objects go through three updates, so the test catches sizes or row lists that are kept
// from an earlier one. The group does not control heights, and the rows count with their own
// sizeDelta.
TEST_F(Layout, AFittedListFollowsItsRowsFromOneUpdateToTheNext) {
  ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [{"name": "Content", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]}},
       {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "childControlWidth": true, "childForceExpandHeight": false}},
       {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}],
     "children": [{"name": "A", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 100]}}]},
                  {"name": "B", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 100]}}]}]}]}]})"));
  auto& ui = engine::UiSystem::Current();
  auto& content = *ui_.Find<engine::RectTransform>("Canvas/Content");
  ui.UpdateCanvases();
  // 100 + 10 + 100.
  EXPECT_EQ(content.rect().height, 210);
  ui_.Find("Canvas/Content/A")->SetActive(false);
  ui.UpdateCanvases();
  // B alone, without spacing: the gap is counted between rows in the layout, not after each one.
  EXPECT_EQ(content.rect().height, 100) << "a hidden row leaves the list";
  EXPECT_EQ(ui_.Find<engine::RectTransform>("Canvas/Content/B")->GetScreenRect().yMax(), 1000);
  // A new child goes to the end of its parent's list, so C lands below B.
  ui_.Find("Canvas/Content")->CreateChild("C").AddComponent<engine::RectTransform>().SetSizeDelta({0, 50});
  ui.UpdateCanvases();
  EXPECT_EQ(content.rect().height, 160) << "a new row joins it";
  const Rect c = ui_.Find<engine::RectTransform>("Canvas/Content/C")->GetScreenRect();
  // 1000 - 100 - 10 - 50.
  EXPECT_EQ(c.y, 840) << "below B and the spacing";
  EXPECT_EQ(c.height, 50);
}

// A grid's height depends on how many columns fit its width, so the width must be settled before
// the height is worked out, within one update. In 320 units three cells and two gaps fit exactly,
// and seven cells then need three rows.
TEST_F(Layout, AFittedGridIsAsTallAsItsRowsFromTheFirstFrame) {
  std::string cells;
  for (int i = 0; i < 7; ++i) cells += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform"}]})";
  ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [{"name": "Content", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [320, 0]}},
       {"type": "GridLayoutGroup", "fields": {"cellSize": [100, 100], "spacing": [10, 10]}},
       {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}], "children": [)" + cells + "]}]}]}"));
  engine::UiSystem::Current().UpdateCanvases();
  EXPECT_EQ(ui_.Find<engine::RectTransform>("Canvas/Content")->rect().height, 100 * 3 + 10 * 2) << "three columns, three rows";
}

// ForceRebuildLayoutImmediate does for one group what UpdateCanvases does for the canvases,
// without waiting for the next update.
TEST_F(Layout, ARebuildLaysOutAtOnce) {
  Panel(R"({"type": "VerticalLayoutGroup", "fields": {"childForceExpandHeight": false}})", Child("A", {100, 50}) + "," + Child("B", {100, 50}));
  auto& b = *ui_.Find<engine::RectTransform>("Canvas/Panel/B");
  ui_.Find("Canvas/Panel/A")->SetActive(false);
  // B still sits below A's 50 units, 650 - 50, because hiding A moves nothing by itself.
  EXPECT_EQ(b.GetScreenRect().yMax(), 600) << "not before a rebuild";
  engine::ForceRebuildLayoutImmediate(*ui_.Find<engine::RectTransform>("Canvas/Panel"));
  EXPECT_EQ(b.GetScreenRect().yMax(), 650);
}

// What a layout group sees of a child that is itself a group, with and without an element's say.
TEST_F(Layout, AGroupChildShowsItsTotalsUnlessItsElementOverridesThem) {
  // `element` is empty in the case without a LayoutElement. The expected sizes are written as
  // minimum, preferred, flexible, with the height before the width although axis 0 is the width.
  struct Case {
    const char* what;
    std::function<void(engine::LayoutElement&)> element;
    engine::LayoutSizes height, width;
  };
  // Two rows of 20 x 30 and 40 x 50 give a height of 5 + 30 + 10 + 50 = 95 and a width of 40, the
  // wider row. Flexibility adds up along the column, 2 for two rows, but is the largest one across
  // it, 1. An element's minimum of 120 also lifts the preferred height from 95 to 120.
  const Case cases[] = {
      {"the totals of its rows", nullptr, {95, 95, 2}, {40, 40, 1}},
      {"an element's preferred height below the group's minimum is raised to it",
       [](engine::LayoutElement& e) { e.preferredHeight = 50; }, {95, 95, 2}, {40, 40, 1}},
      {"an element's own minimum and flexibility win",
       [](engine::LayoutElement& e) {
         e.minHeight = 120;
         e.flexibleHeight = 0;
         e.preferredWidth = 70;
       },
       {120, 120, 0}, {40, 70, 1}},
      {"a disabled element says nothing", [](engine::LayoutElement& e) {
         e.minHeight = 120;
         e.SetEnabled(false);
       }, {95, 95, 2}, {40, 40, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject& inner = harness_.scene().CreateObject(c.what);
    inner.AddComponent<engine::RectTransform>();
    auto& group = inner.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = 10;
    group.padding.top = 5;
    // An empty std::function throws when called, and the first case must have no element at all
    // rather than one left at its defaults.
    if (c.element) c.element(inner.AddComponent<engine::LayoutElement>());
    for (Vector2 size : {Vector2{20, 30}, Vector2{40, 50}}) {
      inner.CreateChild("Row").AddComponent<engine::RectTransform>().SetSizeDelta(size);
    }
    for (int axis = 0; axis < 2; ++axis) {
      // No canvas and no update here: the sizes are worked out from the group and its rows when
      // asked for.
      const engine::LayoutSizes seen = engine::LayoutSizesOf(inner, axis);
      const engine::LayoutSizes& expected = axis == 0 ? c.width : c.height;
      EXPECT_EQ(seen.min, expected.min) << "axis " << axis;
      EXPECT_EQ(seen.preferred, expected.preferred) << "axis " << axis;
      EXPECT_EQ(seen.flexible, expected.flexible) << "axis " << axis;
      // The shortcut for the preferred size must agree with the full set of sizes.
      EXPECT_EQ(engine::LayoutPreferredSize(inner, axis), expected.preferred) << "axis " << axis;
    }
  }
}

}  // namespace

namespace {

// A fitted list whose group sizes its rows, with a layout element on every other row.
engine::RectTransform& KeptList(engine::Scene& scene, const std::string& name) {
  // Each list gets its own canvas, so two of them in one scene fill the same screen area and their
  // rectangles can be compared directly.
  engine::SceneObject& canvas = scene.CreateObject(name);
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& content = canvas.CreateChild("Content");
  auto& rect = content.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5f, 1});
  auto& group = content.AddComponent<engine::VerticalLayoutGroup>();
  group.spacing = 10;
  group.childControlWidth = true;
  group.childControlHeight = true;
  group.childForceExpandHeight = false;
  content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject& row = content.CreateChild("Row" + std::to_string(i));
    // The height of 40 does not count while the group controls heights; it is there so that a
    // wrong use of it would show.
    row.AddComponent<engine::RectTransform>().SetSizeDelta({100, 40});
    // Rows 0, 2 and 4 prefer 30, 50 and 70. The odd rows have no element, so cases can both add
    // one and change or remove one.
    if (i % 2 == 0) row.AddComponent<engine::LayoutElement>().preferredHeight = 30 + 10.0f * static_cast<float>(i);
  }
  return rect;
}

// The list's rectangle and those of the rows it places (one it left keeps where it was last put).
std::vector<Rect> Rows(engine::RectTransform& content) {
  // The list's own rectangle comes first, so a wrong fitted height fails the comparison even when
  // the rows agree.
  std::vector<Rect> rects{content.GetScreenRect()};
  for (engine::SceneObject* row : content.transform().children()) {
    const auto* element = row->GetComponent<engine::LayoutElement>();
    if (!row->activeInHierarchy() || (element && element->ignoreLayout)) continue;
    rects.push_back(row->GetComponent<engine::RectTransform>()->GetScreenRect());
  }
  return rects;
}

}  // namespace

// A list laid out before keeps what it found of its rows; after any change to them it must show what a
// list laid out for the first time shows.
TEST(KeptLayout, AChangedRowGivesTheLayoutOfAFreshList) {
  struct Case {
    const char* what;
    std::function<void(engine::SceneObject& content)> change;
  };
  // Looks the row up by its current place among the children at the time of the call, so the same
  // change can be applied to both lists.
  auto row = [](engine::SceneObject& content, int i) { return &content.transform().GetChild(i).sceneObject(); };
  const Case cases[] = {
      {"a row hidden", [&](engine::SceneObject& c) { row(c, 1)->SetActive(false); }},
      {"a row added", [](engine::SceneObject& c) { c.CreateChild("New").AddComponent<engine::RectTransform>().SetSizeDelta({10, 70}); }},
      {"a row moved first", [&](engine::SceneObject& c) { row(c, 4)->transform().SetAsFirstSibling(); }},
      {"a row destroyed", [&](engine::SceneObject& c) { engine::DestroyImmediate(*row(c, 2)); }},
      {"a row moved to another parent", [&](engine::SceneObject& c) { row(c, 0)->transform().SetParent(nullptr); }},
      {"an element switched off", [&](engine::SceneObject& c) { row(c, 2)->GetComponent<engine::LayoutElement>()->SetEnabled(false); }},
      {"an element added", [&](engine::SceneObject& c) { row(c, 3)->AddComponent<engine::LayoutElement>().preferredHeight = 90; }},
      {"an element's value changed", [&](engine::SceneObject& c) { row(c, 0)->GetComponent<engine::LayoutElement>()->preferredHeight = 5; }},
      {"a row taken out of the layout", [&](engine::SceneObject& c) { row(c, 4)->GetComponent<engine::LayoutElement>()->ignoreLayout = true; }},
      {"an element removed", [&](engine::SceneObject& c) { engine::DestroyImmediate(*row(c, 0)->GetComponent<engine::LayoutElement>()); }},
      {"a row's own size changed", [&](engine::SceneObject& c) { row(c, 5)->GetComponent<engine::RectTransform>()->SetSizeDelta({100, 120}); }},
  };
  // Each case gets a new harness, so no list or UI state is carried over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::EngineHarness harness;
    auto& ui = engine::UiSystem::Current();
    ui.SetScreenSize({1000, 1000});
    engine::RectTransform& kept = KeptList(harness.scene(), "Kept");
    // This update is what gives the first list something to keep. The second is created after it,
    // so its first layout is the one that already includes the change.
    ui.UpdateCanvases();
    engine::RectTransform& fresh = KeptList(harness.scene(), "Fresh");
    c.change(kept.sceneObject());
    c.change(fresh.sceneObject());
    // One update has to be enough for both; a second would hide a list that catches up a frame
    // late.
    ui.UpdateCanvases();
    EXPECT_EQ(Rows(kept), Rows(fresh));
  }
}

// Rows out of the mask's view are passed over, except that a row's own fitter still sizes it, as for one
// in view, so the rows after it sit where they would.
TEST(KeptLayout, AMaskedListShowsTheRowsInViewAndFitsTheOthers) {
  // The view is a strip 200 high at the top of the screen, and the list inside it holds eight rows
  // of 100. There is no scaler, so units are pixels.
  testing_support::EngineHarness harness;
  auto& ui = engine::UiSystem::Current();
  ui.SetScreenSize({1000, 1000});
  engine::SceneObject& canvas = harness.scene().CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& view = canvas.CreateChild("View");
  auto& area = view.AddComponent<engine::RectTransform>();
  area.SetAnchorMin({0, 1});
  area.SetAnchorMax({1, 1});
  area.SetPivot({0.5f, 1});
  area.SetSizeDelta({0, 200});
  view.AddComponent<engine::RectMask2D>();
  engine::SceneObject& content = view.CreateChild("Content");
  auto& list = content.AddComponent<engine::RectTransform>();
  list.SetAnchorMin({0, 1});
  list.SetAnchorMax({1, 1});
  list.SetPivot({0.5f, 1});
  auto& group = content.AddComponent<engine::VerticalLayoutGroup>();
  group.childControlWidth = true;
  group.childForceExpandHeight = false;
  content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  std::vector<engine::RectTransform*> rows;
  for (int i = 0; i < 8; ++i) {
    engine::SceneObject& row = content.CreateChild("Row" + std::to_string(i));
    rows.push_back(&row.AddComponent<engine::RectTransform>());
    rows.back()->SetSizeDelta({0, 100});
    row.AddComponent<engine::Text>().SetText("Row " + std::to_string(i));
  }
  // Row 4 starts 400 below the top, well outside the strip. Its fitter shrinks it from 100 to the
  // height of its text.
  auto& fitted = rows[4]->sceneObject().AddComponent<engine::ContentSizeFitter>();
  fitted.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  // The first call comes before any UpdateCanvases, so VisibleTexts itself has to bring the layout
  // up to date. The cast relies on it returning text graphics only.
  auto shown = [&] {
    std::vector<std::string> texts;
    for (const engine::DrawnGraphic* d : ui.VisibleTexts()) texts.push_back(static_cast<engine::TextGraphic*>(d->graphic)->text());
    return texts;
  };
  // Asked of the text rather than written as a number, because it depends on the font. The bounds
  // below make sure that fitting really shortens the row.
  const float fittedHeight = rows[4]->GetComponent<engine::Text>()->preferredHeight();
  ASSERT_GT(fittedHeight, 0);
  ASSERT_LT(fittedHeight, 100);

  EXPECT_EQ(shown(), (std::vector<std::string>{"Row 0", "Row 1"}));
  ui.UpdateCanvases();  // the list takes the fitted row's height a frame later
  EXPECT_FLOAT_EQ(rows[4]->rect().height, fittedHeight) << "fitted while out of view";
  // Seven rows of 100 and the fitted one.
  EXPECT_FLOAT_EQ(list.rect().height, 700 + fittedHeight);
  EXPECT_FLOAT_EQ(rows[5]->GetScreenRect().yMax(), 1000 - 400 - fittedHeight);

  // Moves the list up, so the strip shows 350 to 550 of it. Row 6 starts at 500 plus the fitted
  // height, so it comes into view only if that height is below 50; with a full row 4 it would
  // start at 600.
  list.SetAnchoredPosition({0, 350});
  EXPECT_EQ(shown(), (std::vector<std::string>{"Row 3", "Row 4", "Row 5", "Row 6"})) << "the short row draws the next ones up";
  // Switching the fitter off does not bring the old height back, so the test sets it. From then on
  // the row must keep it, and the list must return to 8 * 100.
  fitted.SetEnabled(false);
  rows[4]->SetSizeDelta({0, 100});
  list.SetAnchoredPosition({0, 0});
  EXPECT_EQ(shown(), (std::vector<std::string>{"Row 0", "Row 1"}));
  EXPECT_FLOAT_EQ(rows[4]->rect().height, 100) << "no longer fitted";
  EXPECT_FLOAT_EQ(list.rect().height, 800);
}
