/*
 * Checks the conversions by their ISO 8601 text at the epoch, on a leap day and at the calendar's
 * start, then with counts just past either end.
 */
#include "foundation/date_time_utils.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/text_format.h"

namespace {

using KRCommonLib::DateTimeUtils;

TEST(DateTimeUtils, UnixTimesAreUtcMoments) {
  EXPECT_EQ(orvo::text::FormatIso8601(*DateTimeUtils::FromUnixSeconds(0)), "1970-01-01T00:00:00.0000000Z");
  EXPECT_EQ(orvo::text::FormatIso8601(*DateTimeUtils::FromUnixMilliseconds(1500)), "1970-01-01T00:00:01.5000000Z");
  EXPECT_EQ(orvo::text::FormatIso8601(*DateTimeUtils::FromUnixSeconds(1709211845)), "2024-02-29T13:04:05.0000000Z");
  // 719162 days of 86400 seconds precede 1970, which makes this the lowest count accepted.
  EXPECT_EQ(orvo::text::FormatIso8601(*DateTimeUtils::FromUnixSeconds(-62135596800)), "0001-01-01T00:00:00.0000000Z");
  EXPECT_EQ(DateTimeUtils::FromUnixSeconds(0)->kind, orvo::DateTimeKind::Utc);
}

TEST(DateTimeUtils, OutOfRangeCountsFail) {
  EXPECT_FALSE(DateTimeUtils::FromUnixSeconds(-62135596801));
  EXPECT_FALSE(DateTimeUtils::FromUnixSeconds(253402300800));  // 10000-01-01
  EXPECT_TRUE(DateTimeUtils::FromUnixSeconds(253402300799));
  // Multiplying these extreme counts into ticks would overflow, so they must be refused before
  // that.
  EXPECT_FALSE(DateTimeUtils::FromUnixMilliseconds(std::numeric_limits<std::int64_t>::max()));
  EXPECT_FALSE(DateTimeUtils::FromUnixSeconds(std::numeric_limits<std::int64_t>::min()));
}

}  // namespace
