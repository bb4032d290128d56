/*
 * Sorts a screen's short-over-long quotient into one of four classes and caches the answer, along
 * with two fixed device answers; PortraitMode alone reads the screen anew each time.
 */
#include "playback/ui_kit/responsive_device_info.h"

#include <algorithm>

#include "engine/ui/screen.h"
#include "foundation/nullable_extensions.h"

namespace KRResponsiveLib {

AspectRatioType ClassifyQuotient(float x) {
  const double wide = x;
  // The borders run downwards and the first one reached decides: 1200 by 1920 gives 0.625, below
  // 0.7 but not below 0.6.
  if (wide >= 0.7) return AspectRatioType::_3x4;
  if (wide >= 0.6) return AspectRatioType::_2x3__10x16;
  if (x >= 0.5f) return AspectRatioType::_9x16;
  return AspectRatioType::_9x19_5;
}

float ShortOverLong(int width, int height) {
  // Casting before the division matters: in integers, unequal positive sides would give 0.
  return static_cast<float>(std::min(width, height)) / static_cast<float>(std::max(width, height));
}

// This build runs on neither device.
bool DeviceInfo::IsIPhoneX() { return KRCommonLib::NullableExtensions::Cached(isIPhoneX_, [] { return false; }); }
bool DeviceInfo::IsIPad() { return KRCommonLib::NullableExtensions::Cached(isIPad_, [] { return false; }); }

// A square screen is not portrait here, unlike in deviceInfoController.
bool DeviceInfo::PortraitMode() { return engine::Screen::width() < engine::Screen::height(); }

AspectRatioType DeviceInfo::AspectRatio() {
  return KRCommonLib::NullableExtensions::Cached(
      aspectRatio_, [] { return ClassifyQuotient(ShortOverLong(engine::Screen::width(), engine::Screen::height())); });
}

}  // namespace KRResponsiveLib
