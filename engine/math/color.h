// Colours.
#pragma once

#include <algorithm>

namespace engine {

// An RGBA colour with float channels from 0 to 1.
struct Color {
  // With no arguments all four channels are 0, which equals clear(); the constructor below gives
  // alpha 1 when only three channels are passed.
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Alpha blends like the other channels: clear() to red() at 0.5 gives {0.5, 0, 0, 0.5}. A t
  // beyond either end returns that end's colour.
  static Color Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  friend constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  // Scales alpha as well and does not clamp, so white() * 2 holds 2 in each channel.
  friend constexpr Color operator*(const Color& x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
  // Exact per channel, with no tolerance for rounding.
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
