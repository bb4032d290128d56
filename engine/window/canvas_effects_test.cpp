#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/window/canvas_test_fixture.h"

namespace {

using engine::Vector2;
using testing_support::WindowHarness;
using namespace canvas_test;

class CanvasEffects : public CanvasDraw {
 protected:
  // A picture made from a colour per pixel (x from the left, y from the top row).
  static std::shared_ptr<engine::Sprite> Picture(int w, int h, const std::function<std::array<uint8_t, 4>(int, int)>& at) {
    engine::PixelBuffer pixels(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const auto c = at(x, y);
        std::copy(c.begin(), c.end(), pixels.data() + (y * w + x) * 4);
      }
    }
    return engine::Sprite::Create(std::make_shared<engine::Texture>(w, h, std::move(pixels)));
  }
  static std::string Image(const char* colour) { return std::string(R"({"type": "Image", "fields": {"color": )") + colour + "}}"; }

  // A pointer over a button tints it a little: colours are checked to a tolerance.
  struct Probe {
    float x, y;  // screen pixels from the canvas's centre
    int r, g, b;
  };
  void ExpectPixels(const engine::Texture& shot, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
      const int x = static_cast<int>(kWidth / 2 + p.x), y = static_cast<int>(kHeight / 2 + p.y);
      const auto pixel = WindowHarness::PixelAt(shot, x, y);
      EXPECT_TRUE(Near(pixel, p.r, p.g, p.b, 12)) << p.x << "," << p.y << ": " << Show(pixel);
    }
  }
};

constexpr const char* kRed = "[1, 0, 0, 1]";

TEST_F(CanvasEffects, TurnedElementsDrawAndTakeRaysTurned) {
  ORVO_REQUIRE_WINDOW(window_);
  // A bar turned upright, a child that turns with it, and a bar outside its mask until it is turned
  // into it (a mask skips only what lies wholly outside it once turned).
  Load(R"(
    {"name": "Bar", "rotation": [0, 0, 90], "components": [)" + Rect({-100, 0}, {160, 30}) + "," + Image(kRed) + R"(, {"type": "Button"}],
     "children": [{"name": "Knob", "components": [)" + Rect({60, 0}, {20, 20}) + "," + Image("[0, 1, 0, 1]") + R"(]}]},
    {"name": "View", "components": [)" + Rect({80, 0}, {100, 100}) + R"(, {"type": "RectMask2D"}],
     "children": [{"name": "Swung", "rotation": [0, 0, 180],
       "components": [{"type": "RectTransform", "fields": {"pivot": [0, 0.5], "anchoredPosition": [60, 0], "sizeDelta": [100, 20]}},)" +
       Image("[0, 0, 1, 1]") + "]}]}");
  auto shot = window_.Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "canvas_turned");
  ExpectPixels(*shot, {
      {-100, 40, 255, 0, 0}, {-100, -50, 255, 0, 0}, {-150, 0, 0, 0, 0},  // upright: tall, not wide
      {-100, 60, 0, 255, 0},                                                 // the child went up with it
      {80 - 35, 0, 0, 0, 255}, {80 + 45, 0, 0, 0, 255}, {80 - 45, 0, 0, 0, 0},  // swung back into view
      {80 + 55, 0, 0, 0, 0},                                                    // clipped by the view
  });
  int clicks = 0;
  ui_.Find<engine::Button>("Canvas/Bar")->onClick.AddListener([&] { ++clicks; });
  window_.Click({kWidth / 2.0f - 150, kHeight / 2.0f});  // inside the bar's unturned rectangle only
  EXPECT_EQ(clicks, 0);
  window_.Click({kWidth / 2.0f - 100, kHeight / 2.0f - 70});
  EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasEffects, TiledImagesRepeatThePictureAtItsSize) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(R"({"name": "Floor", "components": [)" + Rect({0, 0}, {100, 40}) + R"(, {"type": "Image", "fields": {"type": 2}}]})");
  // 30 x 30: green on the left half, blue on the right.
  ui_.Find<engine::Image>("Canvas/Floor")->sprite =
      Picture(30, 30, [](int x, int) { return x < 15 ? std::array<uint8_t, 4>{0, 255, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255}; });
  ui_.Frame();
  auto shot = window_.Shot();
  WindowHarness::Keep(*shot, "canvas_tiled");
  // The rectangle runs from -50 to 50: tiles start at -50, -20, 10 and 40 (the last one cut).
  ExpectPixels(*shot, {{-45, 0, 0, 255, 0}, {-25, 0, 0, 0, 255}, {-15, 0, 0, 255, 0}, {5, 0, 0, 0, 255},
                       {15, 0, 0, 255, 0}, {35, 0, 0, 0, 255}, {45, 0, 0, 255, 0}, {55, 0, 0, 0, 0}});
}

TEST_F(CanvasEffects, AnOutlineSurroundsItsGraphic) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(R"({"name": "Badge", "components": [)" + Rect({0, 0}, {60, 60}) + R"(, {"type": "Image"},
      {"type": "Outline", "fields": {"effectColor": [1, 0, 0, 1], "effectDistance": [4, -4]}}]})");
  auto shot = window_.Shot();
  WindowHarness::Keep(*shot, "canvas_outline");
  ExpectPixels(*shot, {{0, 0, 255, 255, 255}, {-32, 0, 255, 0, 0}, {32, 0, 255, 0, 0}, {0, 32, 255, 0, 0},
                       {-32, -32, 255, 0, 0}, {-36, 0, 0, 0, 0}, {0, -36, 0, 0, 0}});
}

TEST_F(CanvasEffects, MasksClipToTheirPicturesShapeAndToTurnedRectangles) {
  ORVO_REQUIRE_WINDOW(window_);
  // A blue disc (radius 50) masks a diamond (a square of 80 turned by 45 degrees) that masks a red
  // field; the disc is shown, or gives only its shape.
  for (const bool shown : {true, false}) {
    Load(R"({"name": "Disc", "components": [)" + Rect({0, 0}, {100, 100}) + R"(, {"type": "Image"},
        {"type": "Mask", "fields": {"showMaskGraphic": )" + (shown ? "true" : "false") + R"(}}],
        "children": [{"name": "Diamond", "rotation": [0, 0, 45], "components": [)" + Rect({0, 0}, {80, 80}) + R"(, {"type": "RectMask2D"}],
          "children": [{"name": "Field", "components": [)" + Rect({0, 0}, {400, 400}) + "," + Image(kRed) + R"(, {"type": "Button"}]}]}]})");
    ui_.Find<engine::Image>("Canvas/Disc")->sprite = Picture(100, 100, [](int x, int y) {
      const float dx = static_cast<float>(x) + 0.5f - 50, dy = static_cast<float>(y) + 0.5f - 50;
      return std::array<uint8_t, 4>{0, 0, 255, static_cast<uint8_t>(dx * dx + dy * dy <= 50 * 50 ? 255 : 0)};
    });
    ui_.Frame();
    auto shot = window_.Shot();
    WindowHarness::Keep(*shot, shown ? "canvas_shaped_masks" : "canvas_shaped_masks_hidden");
    const float half = 40 * std::sqrt(2.0f);  // the diamond's corners
    SCOPED_TRACE(shown ? "the disc shown" : "the disc hidden");
    ExpectPixels(*shot, {
        {0, 0, 255, 0, 0}, {0, 45, 255, 0, 0}, {half - 5, 0, 0, 0, 0},  // inside both; the disc cuts the corner
        {30, 30, 0, 0, shown ? 255 : 0},                                  // in the disc, beyond the diamond's edge
        {47, 47, 0, 0, 0}, {-48, -48, 0, 0, 0},                          // the disc's bounding square, not the disc
    });
    int clicks = 0;
    ui_.Find<engine::Button>("Canvas/Disc/Diamond/Field")->onClick.AddListener([&] { ++clicks; });
    window_.Click({kWidth / 2.0f + 30, kHeight / 2.0f + 30});  // outside the turned mask
    EXPECT_EQ(clicks, 0);
    window_.Click({kWidth / 2.0f + 10, kHeight / 2.0f + 10});
    EXPECT_EQ(clicks, 1);
    for (engine::SceneObject* root : window_.harness().scene().GetRootObjects()) engine::DestroyImmediate(*root);
  }
}

}  // namespace
