/*
 * Checks Base64 against known pairs in both directions, and that malformed text yields no value.
 */
#include "foundation/convert_utils.h"

#include <gtest/gtest.h>

namespace {

using KestrionCommons::Utils::ConvertUtils;

TEST(ConvertUtils, Base64RoundTripsUtf8) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"h\xC3\xA9!", "aMOpIQ=="}};
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertUtils::Base64Encode(c.plain), c.encoded);
    EXPECT_EQ(ConvertUtils::Base64Decode(c.encoded), c.plain);
  }
}

TEST(ConvertUtils, MalformedBase64IsRefused) {
  // In turn: missing padding, too few bits for a byte, a foreign character, surplus padding, and
  // the URL-safe alphabet.
  for (const char* bad : {"Zg", "Z===", "Zm9v!", "Zm9v====", "-_8="}) EXPECT_FALSE(ConvertUtils::Base64Decode(bad)) << bad;
}

}  // namespace
