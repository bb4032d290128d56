/*
 * Turns seconds or milliseconds since 1970 into UTC ticks through one shared helper, which is
 * given the unit's length in ticks and yields an empty result for counts outside the calendar.
 */
#include "foundation/date_time_utils.h"

namespace KRCommonLib {
namespace {

std::optional<orvo::DateTime> FromUnix(std::int64_t count, std::int64_t ticksPerUnit) {
  // Bounds first, so the multiplication below cannot overflow.
  const std::int64_t lowest = -orvo::DateTime::kUnixEpochTicks / ticksPerUnit;
  // Division truncates toward zero, so each bound is the last whole unit inside the calendar: for
  // seconds, -62135596800 and 253402300799.
  const std::int64_t highest = (orvo::DateTime::kMaxTicks - orvo::DateTime::kUnixEpochTicks) / ticksPerUnit;
  if (count < lowest || count > highest) return {};
  return orvo::DateTime::FromTicks(orvo::DateTime::kUnixEpochTicks + count * ticksPerUnit, orvo::DateTimeKind::Utc);
}

}  // namespace

std::optional<orvo::DateTime> DateTimeUtils::FromUnixSeconds(std::int64_t seconds) {
  return FromUnix(seconds, orvo::DateTime::kTicksPerSecond);
}

std::optional<orvo::DateTime> DateTimeUtils::FromUnixMilliseconds(std::int64_t milliseconds) {
  return FromUnix(milliseconds, orvo::DateTime::kTicksPerSecond / 1000);
}

}  // namespace KRCommonLib
