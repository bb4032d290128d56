// Pictures and colour checks shared by the tests that look at what the window draws.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/texture.h"

namespace test_pictures {

struct Rgb {
  int r, g, b;
};
inline constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kWhite{255, 255, 255},
    kGrey{128, 128, 128}, kBlack{0, 0, 0};

inline bool Near(std::array<int, 4> p, Rgb c, int tolerance) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

inline std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// A picture whose pixel (x, y), top row first, has the colour `at` gives it.
inline std::shared_ptr<engine::Texture> Paint(int w, int h, const std::function<Rgb(int x, int y)>& at) {
  engine::PixelBuffer pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = at(x, y);
      uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
      p[3] = 255;
    }
  }
  return std::make_shared<engine::Texture>(w, h, std::move(pixels));
}

// Two halves of one colour each: top and bottom, or left and right.
inline std::shared_ptr<engine::Texture> Halves(Rgb first, Rgb second, bool topBottom) {
  return Paint(256, 128, [&](int x, int y) { return (topBottom ? y < 64 : x < 128) ? first : second; });
}

}  // namespace test_pictures
