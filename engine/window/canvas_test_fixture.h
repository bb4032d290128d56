// A screen canvas on a window of a private X server, for the canvas drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/ui/rect_transform.h"
#include "testing/ui_driver.h"
#include "testing/window_harness.h"

namespace canvas_test {

using engine::Vector2;
using testing_support::WindowHarness;

constexpr int kWidth = 400, kHeight = 300;

inline bool Near(std::array<int, 4> p, int r, int g, int b, int tolerance = 3) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

inline std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// A screen canvas (one unit a pixel) on a black window, with an event system.
class CanvasDraw : public ::testing::Test {
 protected:
  CanvasDraw() : window_(kWidth, kHeight), ui_(window_.harness(), {kWidth, kHeight}) {}

  void Load(const std::string& children) {
    const std::string json = R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [)" + children + "]}]}";
    ASSERT_TRUE(ui_.LoadSceneText(json));
    ui_.Frame();
  }
  static std::string Rect(Vector2 position, Vector2 size) {
    return R"({"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(position.x) + "," +
           std::to_string(position.y) + "], \"sizeDelta\": [" + std::to_string(size.x) + "," + std::to_string(size.y) + "]}}";
  }
  engine::Rect ScreenRect(const std::string& path) { return ui_.Find<engine::RectTransform>(path)->GetScreenRect(); }

  WindowHarness window_;
  testing_support::UiDriver ui_;
};

}  // namespace canvas_test
