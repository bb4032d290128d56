/*
 * Paints a small gradient picture in memory, the same colour across each row, and adds it to the
 * assets under the placeholder's name.
 */
#include "headset/home/home_placeholder.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/assets.h"
#include "engine/services/texture.h"

namespace OrvoVRPlayer {

void AddHomePlaceholder() {
  // An equirectangular picture: rows run from straight up to straight down.
  constexpr int kWidth = 64, kHeight = 32;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(kWidth * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    const float t = static_cast<float>(y) / (kHeight - 1);
    const bool sky = t < 0.5f;
    // Each half runs its own blend from 0 to 1. Row 15 has t = 0.484, still sky with k = 0.97; row
    // 16 has t = 0.516, floor with k = 0.03.
    const float k = sky ? t * 2 : (t - 0.5f) * 2;
    const auto mix = [k](float a, float b) { return static_cast<std::uint8_t>(a + (b - a) * k); };
    const std::uint8_t r = sky ? mix(14, 44) : mix(20, 8), g = sky ? mix(24, 70) : mix(22, 9),
                       b = sky ? mix(52, 112) : mix(28, 12);
    for (int x = 0; x < kWidth; ++x) rgba.insert(rgba.end(), {r, g, b, 255});
  }
  engine::Assets::Current().Add(kHomePlaceholder, std::make_shared<engine::Texture>(kWidth, kHeight, rgba));
}

}  // namespace OrvoVRPlayer
