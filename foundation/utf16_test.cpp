#include "foundation/utf16.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Utf16StringHash, MatchesKnownVectors) {
  struct Case {
    std::string text;
    std::int32_t hash;
  };
  const Case cases[] = {
      {"", 371857150},
      {"a", 372029373},
      {"abc", 1099313834},
      {"abcd", -1664220650},
      // é is one code unit, the emoji a surrogate pair: hashing bytes instead would differ.
      {"http://127.0.0.1/v/vid\xC3\xA9o 1.mp4", -1777410192},
      {"https://x/\xF0\x9F\x98\x80.png", -1173078692},
  };
  for (const auto& c : cases) EXPECT_EQ(orvo::utf16::StringHash(c.text), c.hash) << c.text;
}

TEST(Utf16StringHash, ZeroUnitEndsTheWalk) {
  EXPECT_EQ(orvo::utf16::StringHash("ab\0cd"s), orvo::utf16::StringHash("ab"));
}

TEST(Utf16Text, CountsAndCutsCodeUnits) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a é 😀 z
  EXPECT_EQ(orvo::utf16::Length(text), 5u);
  EXPECT_EQ(orvo::utf16::Substring(text, 1, 3), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(orvo::utf16::Substring(text, 4), "z");
  EXPECT_EQ(orvo::utf16::Substring(text, 9), "");
  // Cutting a surrogate pair in half leaves a replacement character, never broken UTF-8.
  EXPECT_EQ(orvo::utf16::Substring(text, 0, 3), "a\xC3\xA9\xEF\xBF\xBD");
}

TEST(Utf16Text, MalformedUtf8BecomesReplacementCharacters) {
  const std::string bad = "a\xFF\xC3";  // invalid lead byte, then a truncated sequence
  EXPECT_EQ(orvo::utf16::FromUtf8(bad), u"a\uFFFD\uFFFD");
  EXPECT_EQ(orvo::utf16::Length("\xE0\x80\x80"), 3u);  // overlong form: each byte rejected
  EXPECT_EQ(orvo::utf16::ToUtf8(orvo::utf16::FromUtf8("x\xF0\x9F\x98\x80")), "x\xF0\x9F\x98\x80");
}

}  // namespace
