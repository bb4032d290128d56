#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace orvo {

enum class DateTimeKind { Unspecified, Utc };

// A calendar moment in 100-nanosecond ticks from 0001-01-01 00:00:00, proleptic Gregorian, years 1..9999:
// the date-time the stored records and the catalogue's time stamps are written with.
struct DateTime {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;  // 1970-01-01

  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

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

  // Seconds since 1970-01-01, rounded down.
  std::int64_t ToUnixSeconds() const;

  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
};

}  // namespace orvo
