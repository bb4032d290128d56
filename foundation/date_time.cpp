/*
 * Converts between calendar parts and a tick count that starts at 0001-01-01, and to Unix seconds.
 * FromParts and FromTicks refuse anything out of range with an empty result, so the date
 * arithmetic behind them works on checked values.
 */
#include "foundation/date_time.h"

namespace orvo {
namespace {

struct Civil {
  int year;
  int month;
  int day;
};

// Days from 0001-01-01 to the civil date and back (era-based Gregorian arithmetic).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last: 0001-01-01 becomes year 0, day
  // 306, and the final shift makes it 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // shifts the 0000-03-01 epoch to 0001-01-01
}

Civil CivilFromDays(std::int64_t days) {
  const std::int64_t z = days + 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing. Day 1460, a 29 February, gives 1459 / 365 = 3 and
  // stays in its year, where 1460 / 365 would give 4.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t subsecondTicks, DateTimeKind kind) {
  // The month is tested before DaysInMonth uses it as a table index, so the order of these
  // conditions matters.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  if (subsecondTicks < 0 || subsecondTicks >= kTicksPerSecond) return {};
  const std::int64_t seconds = DaysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60 + second;
  return DateTime{seconds * kTicksPerSecond + subsecondTicks, kind};
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > kMaxTicks) return {};
  return DateTime{ticks, kind};
}

int DateTime::Year() const { return CivilFromDays(ticks / kTicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks / kTicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks / kTicksPerDay).day; }

std::int64_t DateTime::ToUnixSeconds() const {
  const std::int64_t delta = UtcTicks() - kUnixEpochTicks;
  // Rounds down before the epoch too: one tick earlier gives -1, where plain division would give
  // 0.
  return delta >= 0 ? delta / kTicksPerSecond : -((-delta + kTicksPerSecond - 1) / kTicksPerSecond);
}

}  // namespace orvo
