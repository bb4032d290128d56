#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace orvo {

// Local: a wall-clock time with the offset from UTC it was taken with.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar moment in 100-nanosecond ticks from 0001-01-01 00:00:00, proleptic Gregorian, years 1..9999:
// the date-time the stored records and the catalogue's time stamps are written with.
struct DateTime {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;  // 1970-01-01

  std::int64_t ticks = 0;  // the wall-clock time for a local kind
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::int32_t offsetSeconds = 0;  // local kind only: local time minus UTC

  // A local wall-clock time taken at the given offset from UTC.
  static DateTime Local(std::int64_t wallTicks, std::int32_t offsetSeconds) {
    return DateTime{wallTicks, DateTimeKind::Local, offsetSeconds};
  }

  // Empty when a part is out of range (month 13, February 30, year 0...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           std::int64_t subsecondTicks = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  // Empty when the result leaves the calendar range.
  static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
  int Minute() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
  int Second() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  std::int64_t SubsecondTicks() const { return ticks % kTicksPerSecond; }

  // The moment on the UTC scale: a local time less its offset, other kinds as they are.
  std::int64_t UtcTicks() const {
    return kind == DateTimeKind::Local ? ticks - std::int64_t{offsetSeconds} * kTicksPerSecond : ticks;
  }
  // Seconds since 1970-01-01 UTC, rounded down.
  std::int64_t ToUnixSeconds() const;

  // Moments compare on the UTC scale, so a local time and the same moment in UTC are equal.
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.UtcTicks() <=> b.UtcTicks(); }
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.UtcTicks() == b.UtcTicks(); }
};

}  // namespace orvo
