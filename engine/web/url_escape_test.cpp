/*
 * Checks PercentEncode against a table of texts, kept characters and expected results, including a
 * path, UTF-8 bytes and empty text.
 */
#include "engine/web/url_escape.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncodeTest, KeepsUnreservedBytesAndWhatTheCallerKeeps) {
  const struct {
    const char* text;
    const char* keep;
    const char* encoded;
  } cases[] = {
      {"Sheet 1", "", "Sheet%201"},
      {"a/b?c#d", "", "a%2Fb%3Fc%23d"},
      {"/tmp/my file#1.png", "/", "/tmp/my%20file%231.png"},
      {"A-z_0.9~", "", "A-z_0.9~"},
      {"caf\xC3\xA9", "", "caf%C3%A9"},
      {"", "", ""},
  };
  // The text is printed to show which row failed.
  for (const auto& c : cases) EXPECT_EQ(engine::PercentEncode(c.text, c.keep), c.encoded) << c.text;
}

}  // namespace
