/*
 * Turns wanted selections into ones that lie inside a picture, and copies out the pixels beneath
 * them. Limits pass through SoundLimits first, so that FitSelection gets an ordered range in which
 * 0 means unbounded. Fitting works in fractions of a pixel; only CutPicture rounds. The functions
 * keep no state.
 */
#include "phone/accounts/crop_geometry.h"

#include <algorithm>
#include <cmath>

namespace OrvoMobilePlayer::UI {

namespace {

// NaN, infinity, zero and negative ratios all become 0, the mark for no bound.
float Bound(float ratio) { return std::isfinite(ratio) && ratio > 0 ? ratio : 0; }

}  // namespace

AspectLimits SoundLimits(float minRatio, float maxRatio) {
  AspectLimits limits{Bound(minRatio), Bound(maxRatio)};
  if (limits.min > 0 && limits.max > 0 && limits.min > limits.max) std::swap(limits.min, limits.max);
  return limits;
}

CropRect FitSelection(CropRect wanted, int pictureWidth, int pictureHeight, AspectLimits limits) {
  const float pw = static_cast<float>(std::max(pictureWidth, 1));
  const float ph = static_cast<float>(std::max(pictureHeight, 1));
  // A size that is not finite falls back to the picture's full side. These clamps also ensure that
  // the position ranges below are never negative.
  float w = std::clamp(std::isfinite(wanted.width) ? wanted.width : pw, 1.0f, pw);
  float h = std::clamp(std::isfinite(wanted.height) ? wanted.height : ph, 1.0f, ph);
  // Too wide: narrower; too tall: lower. Shortening keeps it inside the picture.
  if (limits.max > 0 && w / h > limits.max) w = std::max(1.0f, h * limits.max);
  // Uses the width as just narrowed. The one-pixel floor comes before the aspect, so a very thin
  // selection may stay outside the limits.
  if (limits.min > 0 && w / h < limits.min) h = std::max(1.0f, w / limits.min);
  // Position comes last because its range depends on the final size.
  const float x = std::clamp(std::isfinite(wanted.x) ? wanted.x : 0, 0.0f, pw - w);
  const float y = std::clamp(std::isfinite(wanted.y) ? wanted.y : 0, 0.0f, ph - h);
  return {x, y, w, h};
}

// A 400 x 200 picture with a square limit gives 200 x 200, centred at x 100, y 0.
CropRect InitialSelection(int pictureWidth, int pictureHeight, AspectLimits limits) {
  CropRect whole{0, 0, static_cast<float>(pictureWidth), static_cast<float>(pictureHeight)};
  CropRect fitted = FitSelection(whole, pictureWidth, pictureHeight, limits);
  fitted.x = (static_cast<float>(std::max(pictureWidth, 1)) - fitted.width) / 2;
  fitted.y = (static_cast<float>(std::max(pictureHeight, 1)) - fitted.height) / 2;
  return fitted;
}

std::shared_ptr<engine::Texture> CutPicture(const engine::Texture& picture, CropRect selection) {
  const int pw = picture.width(), ph = picture.height();
  if (pw <= 0 || ph <= 0) return nullptr;
  // Keeping the corner on an existing pixel leaves at least one for the size: x 399.6 in a width
  // of 400 rounds to 400, becomes 399, and the width can then only be 1.
  const int x = std::clamp(static_cast<int>(std::lround(selection.x)), 0, pw - 1);
  const int y = std::clamp(static_cast<int>(std::lround(selection.y)), 0, ph - 1);
  const int w = std::clamp(static_cast<int>(std::lround(selection.width)), 1, pw - x);
  const int h = std::clamp(static_cast<int>(std::lround(selection.height)), 1, ph - y);
  engine::PixelBuffer rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const auto& source = picture.pixels();
  for (int row = 0; row < h; ++row) {
    // Four bytes per pixel, row after row: column 100 of row 10 in a picture 400 wide starts at
    // byte 16400. Widening before the multiplication keeps large offsets from overflowing int.
    const auto from = source.begin() + ((static_cast<std::ptrdiff_t>(y + row) * pw + x) * 4);
    std::copy(from, from + static_cast<std::ptrdiff_t>(w) * 4, rgba.begin() + static_cast<std::ptrdiff_t>(row) * w * 4);
  }
  return std::make_shared<engine::Texture>(w, h, std::move(rgba));
}

// 400 x 200 gives 400 x 200, 100 x 200 gives 200 x 400, and a square gives 400 x 400; without a
// positive size the box is empty, which also avoids dividing by zero.
engine::Vector2 HolderBox(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (w < h) return {w / h * 400, 400};
  return {400, h / w * 400};
}

}  // namespace OrvoMobilePlayer::UI
