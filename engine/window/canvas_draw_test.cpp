/*
 * Loads small scenes into a 400 x 300 window and checks the pixels, clicks and application events
 * that come out. Drawing tests pass a JSON list of children to Load, take a shot, and read pixels
 * at places worked out from ScreenRect, so layout and drawing are checked against each other. Both
 * use screen pixels with y growing upward, which lets a rectangle's coordinates index the shot
 * directly. Scene changes made after Load need another frame before their result can be read,
 * except where a test checks that the shot copes alone.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/render/font_face.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/window/canvas_test_fixture.h"

namespace {

using engine::Vector2;
using testing_support::WindowHarness;
using namespace canvas_test;

// Not valid JSON until the two RECT_ markers are replaced. It is a bare comma-separated list
// because Load puts it between the brackets of the canvas's children.
constexpr const char* kButtonAndLabel = R"(
  {"name": "Start", "components": [RECT_BUTTON, {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}, {"type": "Button"}]},
  {"name": "Label", "components": [RECT_LABEL, {"type": "Text", "fields": {"text": "Start the lesson", "fontSize": 24}}]})";

std::string ButtonAndLabel() {
  // The counts 11 and 10 are the lengths of the marker names and must change with them. A marker
  // that is not found makes replace throw std::out_of_range.
  std::string s = kButtonAndLabel;
  s.replace(s.find("RECT_BUTTON"), 11, R"({"type": "RectTransform", "fields": {"anchoredPosition": [-80, 40], "sizeDelta": [160, 60]}})");
  s.replace(s.find("RECT_LABEL"), 10, R"({"type": "RectTransform", "fields": {"anchoredPosition": [0, -60], "sizeDelta": [300, 40]}})");
  return s;
}

// The columns and rows with ink (not black) inside a rectangle of the shot: x0, x1, y0, y1 (inclusive).
std::array<int, 4> Ink(const engine::Texture& shot, const engine::Rect& r) {
  // Starts inside out, so the first inked pixel sets all four sides. With no ink x1 stays -1,
  // which callers test for.
  std::array<int, 4> box{kWidth, -1, kHeight, -1};
  // Looks 10 pixels past each side, so ink that spills out of the rectangle widens the box instead
  // of going unnoticed. Other drawn objects must therefore be further away than that: the label's
  // search ends at row 119 and the button starts at 160.
  for (int y = static_cast<int>(r.y) - 10; y < static_cast<int>(r.yMax()) + 10; ++y) {
    for (int x = static_cast<int>(r.x) - 10; x < static_cast<int>(r.xMax()) + 10; ++x) {
      // The margin can reach outside the shot, as it does when the whole canvas is searched.
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      // Only the red channel is read, so this suits red or white ink on black. The threshold
      // passes over the faintest edge pixels.
      if (WindowHarness::PixelAt(shot, x, y)[0] > 40) {
        box = {std::min(box[0], x), std::max(box[1], x), std::min(box[2], y), std::max(box[3], y)};
      }
    }
  }
  return box;
}

TEST_F(CanvasDraw, ButtonAndTextSitWhereTheLayoutSays) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(ButtonAndLabel());
  auto shot = window_.Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "canvas_button_text");
  ASSERT_EQ(shot->width(), kWidth);

  const engine::Rect button = ScreenRect("Canvas/Start");
  // The canvas centre, less the anchored offset, less half the width of 160: the left edge is at
  // 40.
  EXPECT_EQ(button.x, 200 - 80 - 80);
  // Casting to int picks the pixel that holds the point. The button covers columns 40 to 199, so
  // on the right 199.5 reads column 199, still red, and 200.5 reads column 200, already outside.
  const struct {
    float x, y;
    bool red;
  } probes[] = {
      {button.center().x, button.center().y, true}, {button.x + 0.5f, button.y + 0.5f, true},
      {button.xMax() - 0.5f, button.yMax() - 0.5f, true}, {button.x - 1.5f, button.center().y, false},
      {button.xMax() + 0.5f, button.center().y, false}, {button.center().x, button.yMax() + 0.5f, false},
  };
  for (const auto& p : probes) {
    const auto pixel = WindowHarness::PixelAt(*shot, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(Near(pixel, 255, 0, 0), p.red) << p.x << "," << p.y << ": " << Show(pixel);
  }

  // The label is laid out with its measured width, which is FreeType's, and drawn where it is.
  auto& label = *ui_.Find<engine::Text>("Canvas/Label");
  // A second layout made apart from the label's own. Its font size must match the 24 in the scene
  // text.
  engine::render::FontLibrary fonts;
  engine::render::TextLayoutRequest request;
  request.runs = engine::render::PlainRun(label.text());
  request.fontSize = 24;
  const float expected = engine::render::LayoutText(fonts, engine::render::FontFamily::Default(), request).width;
  EXPECT_NEAR(label.preferredWidth(), expected, 0.01f);
  // Fixed bounds catch what the comparison above cannot, such as both widths being zero.
  EXPECT_GT(label.preferredWidth(), 150);
  EXPECT_LT(label.preferredWidth(), 220);
  const engine::Rect text = ScreenRect("Canvas/Label");
  const auto ink = Ink(*shot, text);
  // Must stop the test here, since the checks below mean nothing on an empty box.
  ASSERT_GE(ink[1], 0) << "no text was drawn";
  EXPECT_GE(ink[0], static_cast<int>(text.x));
  EXPECT_LE(ink[0], static_cast<int>(text.x) + 3);
  // Ink is the advance less the side bearings of the first and last letters.
  EXPECT_NEAR(ink[1] - ink[0] + 1, label.preferredWidth(), 4);
  // yMax is the top edge, so these two lines say that the text hangs from the top: the label spans
  // 70 to 110 and its ink must stay within 80 to 110.
  EXPECT_LE(ink[3], static_cast<int>(text.yMax()));
  EXPECT_GE(ink[2], static_cast<int>(text.yMax()) - 30);
}

// A shot taken at once after UI objects went shows the screen without them.
TEST_F(CanvasDraw, AShotRightAfterObjectsAreDestroyedLeavesThemOut) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(ButtonAndLabel());
  // Taken while the button exists, because its path cannot be looked up once it is destroyed.
  const engine::Rect button = ScreenRect("Canvas/Start");
  const auto at = [&](const engine::Texture& shot) {
    return WindowHarness::PixelAt(shot, static_cast<int>(button.center().x), static_cast<int>(button.center().y));
  };
  auto before = window_.Shot();
  ASSERT_TRUE(before);
  // Shows that the pixel was red first, so that black afterwards proves a removal.
  ASSERT_TRUE(Near(at(*before), 255, 0, 0)) << Show(at(*before));
  engine::DestroyImmediate(*ui_.Find("Canvas/Start"));
  engine::DestroyImmediate(*ui_.Find("Canvas/Label"));
  // No frame is run between the destruction and this shot, which is the point of the test.
  auto after = window_.Shot();
  ASSERT_TRUE(after);
  WindowHarness::Keep(*after, "canvas_after_destroy");
  EXPECT_TRUE(Near(at(*after), 0, 0, 0)) << Show(at(*after));
  EXPECT_EQ(Ink(*after, ScreenRect("Canvas"))[1], -1) << "something is still drawn";
}

TEST_F(CanvasDraw, TheMouseClicksTheButtonUnderIt) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(ButtonAndLabel());
  int clicks = 0;
  ui_.Find<engine::Button>("Canvas/Start")->onClick.AddListener([&] { ++clicks; });
  const engine::Rect button = ScreenRect("Canvas/Start");
  // Five pixels right of the button, at its own height. The miss comes first, so the final count
  // of 1 belongs to the second click alone.
  window_.Click({button.xMax() + 5, button.center().y});
  EXPECT_EQ(clicks, 0);
  window_.Click(button.center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasDraw, EscapeIsTheBackActionAndFocusLossPauses) {
  ORVO_REQUIRE_WINDOW(window_);
  std::vector<std::string> heard;
  engine::Application::focusChanged().AddListener([&](bool focus) { heard.push_back(focus ? "focus" : "blur"); });
  engine::Application::pauseChanged().AddListener([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });

  window_.Key(SDLK_ESCAPE);
  window_.harness().Step(2);
  // True after these steps and false one step later: a press is reported briefly and does not stay
  // set.
  EXPECT_TRUE(engine::Input::BackPressed());
  window_.harness().Step();
  EXPECT_FALSE(engine::Input::BackPressed());

  window_.Focus(false);
  window_.harness().Step(2);
  EXPECT_TRUE(engine::Application::isPaused());
  EXPECT_FALSE(engine::Application::isFocused());
  window_.Focus(true);
  window_.harness().Step(2);
  EXPECT_FALSE(engine::Application::isPaused());
  // Compares the whole list, so order and number both matter: focus changes are heard before the
  // pause changes they cause, each once, and the Escape key adds none.
  EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "focus", "resume"}));
}

// What each kind of image leaves at a few points of its 100 x 100 rectangle (x, y from its lower left).
TEST_F(CanvasDraw, ImagesFillFadeAndClipAsSet) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(R"(
    {"name": "Half", "components": [)" + Rect({-120, 60}, {100, 100}) + R"(,
      {"type": "Image", "fields": {"type": 3, "fillMethod": 0, "fillAmount": 0.5}}]},
    {"name": "Quarter", "components": [)" + Rect({0, 60}, {100, 100}) + R"(,
      {"type": "Image", "fields": {"type": 3, "fillMethod": 4, "fillOrigin": 2, "fillAmount": 0.25}}]},
    {"name": "Faded", "components": [)" + Rect({120, 60}, {100, 100}) + R"(, {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
      "children": [{"name": "Inner", "components": [)" + Rect({0, 0}, {100, 100}) + R"(, {"type": "Image"}]}]},
    {"name": "Clip", "components": [)" + Rect({-120, -70}, {100, 100}) + R"(, {"type": "RectMask2D"}],
      "children": [{"name": "Wide", "components": [)" + Rect({0, 0}, {300, 50}) + R"(, {"type": "Image"}]}]})");
  auto shot = window_.Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "canvas_images");
  // Half is cut at x = 50, between its two probes. Faded is white at alpha 0.5 over black, 127.5,
  // hence 128. Wide is 300 x 50 centred in the 100 x 100 Clip, so it covers y 25 to 75: (50, 10)
  // lies below it, while (110, 50) lies on it but beyond the mask.
  const struct {
    const char* path;
    float x, y;
    int value;
  } probes[] = {
      {"Canvas/Half", 25, 50, 255},    {"Canvas/Half", 75, 50, 0},
      // A quarter clockwise from the top: the upper right.
      {"Canvas/Quarter", 75, 75, 255}, {"Canvas/Quarter", 25, 75, 0}, {"Canvas/Quarter", 75, 25, 0},
      {"Canvas/Faded", 50, 50, 128},
      {"Canvas/Clip", 50, 50, 255},    {"Canvas/Clip", 50, 10, 0},   {"Canvas/Clip", 110, 50, 0},
  };
  for (const auto& p : probes) {
    const engine::Rect r = ScreenRect(p.path);
    const auto pixel = WindowHarness::PixelAt(*shot, static_cast<int>(r.x + p.x), static_cast<int>(r.y + p.y));
    EXPECT_NEAR(pixel[1], p.value, 3) << p.path << " at " << p.x << "," << p.y << ": " << Show(pixel);
  }
}

TEST_F(CanvasDraw, SlicedSpritesKeepTheirBorders) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(R"({"name": "Panel", "components": [)" + Rect({0, 0}, {200, 100}) + R"(, {"type": "Image", "fields": {"type": 1}}]})");
  // A 30 x 30 picture: a 10-pixel green frame around a blue middle.
  engine::PixelBuffer pixels(30 * 30 * 4);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
      // Four bytes a pixel, row after row: pixel (10, 10) starts at byte (10 * 30 + 10) * 4 =
      // 1240.
      uint8_t* p = pixels.data() + (y * 30 + x) * 4;
      p[0] = 0;
      p[1] = frame ? 255 : 0;
      p[2] = frame ? 0 : 255;
      p[3] = 255;
    }
  }
  auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(30, 30, std::move(pixels)));
  // The same 10 pixels as the painted frame, so the slices fall exactly where the colours change.
  sprite->SetBorder({10, 10, 10, 10});
  ui_.Find<engine::Image>("Canvas/Panel")->sprite = sprite;
  // Load has already run its frame without the sprite, so another is run before the shot.
  ui_.Frame();
  auto shot = window_.Shot();
  WindowHarness::Keep(*shot, "canvas_sliced");
  const engine::Rect r = ScreenRect("Canvas/Panel");
  // x = 40 and x = 160 tell slicing from plain stretching. Stretched to 200 wide, the 10-pixel
  // frame would grow to about 67 and both would be green; sliced, it stays 10 wide and both are
  // blue.
  const struct {
    float x, y;
    bool border;
  } probes[] = {{5, 50, true}, {195, 50, true}, {100, 5, true}, {100, 95, true}, {40, 50, false}, {160, 50, false}, {100, 50, false}};
  for (const auto& p : probes) {
    const auto pixel = WindowHarness::PixelAt(*shot, static_cast<int>(r.x + p.x), static_cast<int>(r.y + p.y));
    EXPECT_EQ(Near(pixel, 0, 255, 0, 40), p.border) << p.x << "," << p.y << ": " << Show(pixel);
    // Checked as well as green, so that a blend of the two colours fails rather than passing as
    // not green.
    EXPECT_EQ(Near(pixel, 0, 0, 255, 40), !p.border) << p.x << "," << p.y << ": " << Show(pixel);
  }
}

}  // namespace
