/*
 * Runs NextViewCount over a table of stored JSON texts and expected results, with nullopt standing
 * for a refusal.
 */
#include "headset/main/view_count.h"

#include <gtest/gtest.h>

namespace {

using OrvoVRPlayer::Main::NextViewCount;

TEST(ViewCount, ANumberOrAWholeNumberTextGrowsByOneAndAnythingElseIsRefused) {
  struct Case {
    const char* stored;
    std::optional<std::string> next;
  };
  // Escaped quotes belong to the JSON, so "41" is a number and "\"41\"" a text.
  // 9223372036854775806 is the largest count that can still grow; one more is refused in both
  // forms.
  const Case cases[] = {
      {"41", "42"},
      {"\"41\"", "42"},
      {"0", "1"},
      {"9223372036854775806", "9223372036854775807"},
      {"9223372036854775807", std::nullopt},
      {"\"9223372036854775807\"", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"\"99999999999999999999\"", std::nullopt},
      {"null", std::nullopt},
      {"\"\"", std::nullopt},
      {"", std::nullopt},
      {"-3", std::nullopt},
      {"\"-3\"", std::nullopt},
      {"4.5", std::nullopt},
      {"\"4x\"", std::nullopt},
      {"\" 4\"", std::nullopt},
      {"{\"views\": 4}", std::nullopt},
  };
  // The stored text is printed on failure to tell which row broke.
  for (const Case& c : cases) EXPECT_EQ(NextViewCount(c.stored), c.next) << c.stored;
}

}  // namespace
