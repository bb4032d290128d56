#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace KRCommonLib {

// Byte counts as short texts in powers of 1024: "1.5 KB", "1024 KB", "-2 KB".
class HumanReadable {
 public:
  static constexpr std::array<std::string_view, 7> SizeSuffixes = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};

  static std::string Size(std::int64_t bytes);
};

}  // namespace KRCommonLib
