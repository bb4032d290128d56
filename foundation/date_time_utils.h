#pragma once

#include <cstdint>
#include <optional>

#include "foundation/date_time.h"

namespace KRCommonLib {

// Unix times as UTC date-times; empty when the moment falls outside years 1..9999.
class DateTimeUtils {
 public:
  static std::optional<orvo::DateTime> FromUnixSeconds(std::int64_t seconds);
  static std::optional<orvo::DateTime> FromUnixMilliseconds(std::int64_t milliseconds);
};

}  // namespace KRCommonLib
