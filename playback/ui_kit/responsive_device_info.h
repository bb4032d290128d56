#pragma once

#include <cstdint>
#include <optional>

namespace KRResponsiveLib {

// The screen's aspect-ratio class, x = short side / long side.
enum class AspectRatioType : std::int32_t { _3x4 = 0, _2x3__10x16 = 1, _9x16 = 2, _9x19_5 = 3 };

// The class of a quotient of two pixel sizes, in single precision as the screen gives it; compared with
// 0.7 and 0.6 in double and with 0.5 in single precision (so exactly 7:10 falls below 0.7).
AspectRatioType ClassifyQuotient(float x);
// x of a screen: short side over long side.
float ShortOverLong(int width, int height);

class DeviceInfo {
 public:
  static constexpr bool IsIOS = false;
  static constexpr bool IsAndroid = true;

  static bool IsIPhoneX();
  static bool IsIPad();
  // Width below height, read on every call.
  static bool PortraitMode();
  // Computed on first use and kept for the life of the process.
  static AspectRatioType AspectRatio();

 private:
  static inline std::optional<bool> isIPhoneX_;
  static inline std::optional<bool> isIPad_;
  static inline std::optional<AspectRatioType> aspectRatio_;
};

}  // namespace KRResponsiveLib
