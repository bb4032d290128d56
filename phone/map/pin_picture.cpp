/*
 * Draws small RGBA pictures by testing each pixel's centre against a shape and writing those
 * inside. Buffers start zeroed, so the pixels left out stay fully transparent. Shapes scale with
 * the requested size, and their light parts are set as fractions of the radius.
 */
#include "phone/map/pin_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace OrvoMobilePlayer::UI::Maps {

namespace {

// The caller keeps x and y inside the picture and each channel within 0..1, as nothing is clamped
// here.
void Put(engine::PixelBuffer& pixels, int width, int x, int y, engine::Color c) {
  std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
  p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
  p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
  p[3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
}

constexpr engine::Color kLight{0.97f, 0.97f, 0.98f, 1};

}  // namespace

std::shared_ptr<engine::Texture> DrawPin(engine::Color body, int width, int height) {
  engine::PixelBuffer pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  const float r = width / 2.0f;
  const float cx = r, cy = r;  // the head's centre, rows counted from the top
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = std::hypot(px - cx, py - cy);
      // Below the head the pin narrows linearly to its tip on the bottom row.
      const float halfWidth = py <= cy ? 0 : r * (height - py) / (height - cy);
      // The shape is the head's circle joined with the taper. At 48 by 64, row 62 has a half width
      // of 24 * 1.5 / 40 = 0.9, which fills columns 23 and 24.
      const bool inside = d <= r || (py > cy && std::abs(px - cx) <= halfWidth);
      if (!inside) continue;
      Put(pixels, width, x, y, d <= r * 0.38f ? kLight : body);
    }
  }
  return std::make_shared<engine::Texture>(width, height, std::move(pixels));
}

std::shared_ptr<engine::Texture> DrawDot(engine::Color body, int size) {
  engine::PixelBuffer pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      // At size 40 the radius is 20, so the light rim starts 14.4 from the centre.
      if (d <= r) Put(pixels, size, x, y, d >= r * 0.72f ? kLight : body);
    }
  }
  return std::make_shared<engine::Texture>(size, size, std::move(pixels));
}

}  // namespace OrvoMobilePlayer::UI::Maps
