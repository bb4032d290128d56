/*
 * Checks rounding, numeric patterns, the general number form, and date formatting and parsing
 * against literal expected texts. The number cases concentrate on ties, carries, signs of zero and
 * the switch to exponent form. The date cases write a known moment through several patterns, then
 * parse texts and write them back, so a parsing test also depends on FormatIso8601 being right.
 */
#include "foundation/text_format.h"

#include <gtest/gtest.h>

namespace {

using orvo::DateTime;
using orvo::DateTimeKind;
namespace text = orvo::text;

TEST(TextFormatRounding, HalfEvenAndHalfAwayFromZero) {
  EXPECT_DOUBLE_EQ(text::RoundHalfEven(0.25, 1), 0.2);
  // Scaled by ten this is the tie 3.5, whose even neighbour is 4, while 0.25 above scales to 2.5
  // and goes down to 2.
  EXPECT_DOUBLE_EQ(text::RoundHalfEven(0.35, 1), 0.4);
  EXPECT_DOUBLE_EQ(text::RoundHalfEven(2.5), 2.0);
  EXPECT_DOUBLE_EQ(text::RoundHalfEven(-2.5), -2.0);
  EXPECT_DOUBLE_EQ(text::RoundHalfAwayFromZero(2.5), 3.0);
  EXPECT_DOUBLE_EQ(text::RoundHalfAwayFromZero(-2.5), -3.0);
}

TEST(TextFormatPattern, FloatPatterns) {
  struct Case {
    float value;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {1.25f, " 0.#", " 1.3"},  // halves go away from zero
      {2.0f, " 0.#", " 2"},     // no point without a decimal
      {0.04f, " 0.#", " 0"},
      {0.0f, " 0.#", " 0"},
      {12.34f, " 0.#", " 12.3"},
      {0.35f, "0.#", "0.4"},     // 0.35f is 0.3499999940...; seven digits first make it a half
      {-0.04f, "0.#", "0"},      // rounds to zero: no sign
      {-1.25f, "0.#", "-1.3"},
      {9.96f, "0.#", "10"},      // the carry runs into the integer part
      {1.0f, "0.0", "1.0"},
      {3.14159f, "#.##", "3.14"},
      {0.5f, "#.#", ".5"},
      {0.0f, "#.#", ""},
      {7.0f, "000", "007"},
      {0.123f, "0%", "12%"},
      {5.0f, "0 'Mbs/s'", "5 Mbs/s"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::FormatPattern(c.value, c.pattern), c.expected) << c.pattern << " " << c.value;
}

TEST(TextFormatPattern, DoublePatternsAndGrouping) {
  EXPECT_EQ(text::FormatPattern(1234567.891, "#,##0.00"), "1,234,567.89");
  // Three digits must not gain a leading separator: one is written only while a positive multiple
  // of three digits remains, which 999 never reaches and 1000 reaches after its 1.
  EXPECT_EQ(text::FormatPattern(999.0, "#,##0"), "999");
  EXPECT_EQ(text::FormatPattern(1000.0, "#,##0"), "1,000");
  EXPECT_EQ(text::FormatPattern(123456.0, "0"), "123456");  // digits beyond the placeholders are kept
  EXPECT_EQ(text::FormatPattern(1.005, "0.00"), "1.01");     // 15 digits first: 1.00500000000000
}

TEST(TextFormatGeneral, ShortestRoundTrip) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {{1024.0, "1024"}, {1.5, "1.5"},   {-2.0, "-2"},        {0.1, "0.1"},
                        {1e15, "1E+15"},  {1e14, "100000000000000"}, {0.0001, "0.0001"}, {1.5e-6, "1.5E-06"},
                        {0.0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(text::FormatGeneral(c.value), c.expected);
  EXPECT_EQ(text::FormatGeneral(0.1f), "0.1");
  // The float limit is 7, so exponent 7 already leaves the plain form.
  EXPECT_EQ(text::FormatGeneral(1e7f), "1E+07");
}

TEST(TextFormatDate, PatternsAndRoundTrip) {
  const DateTime moment = *DateTime::FromParts(2024, 2, 29, 13, 4, 5, 1'230'000, DateTimeKind::Utc);
  EXPECT_EQ(text::FormatIso8601(moment), "2024-02-29T13:04:05.1230000Z");
  EXPECT_EQ(text::FormatDateTime(moment, "yyyy-MM-dd HH:mm:ss"), "2024-02-29 13:04:05");
  EXPECT_EQ(text::FormatDateTime(moment, "d/M/yy h:mm tt"), "29/2/24 1:04 PM");
  EXPECT_EQ(text::FormatDateTime(moment, "ss.FFF"), "05.123");
  // The zero fraction vanishes together with its '.', and K writes nothing because the default
  // kind is unspecified.
  EXPECT_EQ(text::FormatDateTime(*DateTime::FromParts(2024, 1, 1), "HH:mm:ss.FFFK"), "00:00:00");
  // The backslash keeps the last h from being read as the 12-hour field.
  EXPECT_EQ(text::FormatDateTime(moment, "'at' HH\\h"), "at 13h");
  EXPECT_EQ(text::FormatIso8601(*DateTime::FromParts(1, 1, 1)), "0001-01-01T00:00:00.0000000");
}

TEST(TextFormatDate, ParsesIsoTexts) {
  const auto utc = text::ParseIso8601("2024-02-29T13:04:05.123Z");
  ASSERT_TRUE(utc);
  EXPECT_EQ(text::FormatIso8601(*utc), "2024-02-29T13:04:05.1230000Z");
  // An offset is kept: the wall-clock time is written back with it, and the moment compares in UTC.
  const auto shifted = text::ParseIso8601("2024-03-01T01:30:00+02:00");
  ASSERT_TRUE(shifted);
  EXPECT_EQ(text::FormatIso8601(*shifted), "2024-03-01T01:30:00.0000000+02:00");
  // 01:30 on 1 March at +02:00 is 23:30 UTC on 29 February, so equality has to account for the
  // offset across a day and month boundary.
  EXPECT_EQ(*shifted, *text::ParseIso8601("2024-02-29T23:30:00Z"));
  EXPECT_LT(*shifted, *text::ParseIso8601("2024-02-29T23:30:01Z"));
  EXPECT_EQ(shifted->ToUnixSeconds(), text::ParseIso8601("2024-02-29T23:30:00Z")->ToUnixSeconds());
  EXPECT_EQ(text::FormatIso8601(*text::ParseIso8601("2024-03-01T01:30:00-09:30")), "2024-03-01T01:30:00.0000000-09:30");
  EXPECT_EQ(text::FormatIso8601(*text::ParseIso8601("1999-12-31")), "1999-12-31T00:00:00.0000000");
  // Each text breaks a different rule: no digits at all, a day or month that does not exist, a
  // one-digit month, hour 25, a '.' without fraction digits, text after the zone, and year 0.
  for (const char* bad : {"", "2024-02-30", "2024-13-01", "2024-1-01", "2024-01-01T25:00", "2024-01-01T10:00:00.",
                          "2024-01-01T10:00:00Zjunk", "0000-01-01"}) {
    EXPECT_FALSE(text::ParseIso8601(bad)) << bad;
  }
}

}  // namespace
