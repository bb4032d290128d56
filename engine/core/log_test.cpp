#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, AddressesLoseCredentialsQueryAndFragment) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"http://127.0.0.1:8790/db/users.json?auth=secret", "http://127.0.0.1:8790/db/users.json"},
      {"https://user:pass@host/a/b#frag", "https://host/a/b"},
      {"https://host/path@with-at?x=1", "https://host/path@with-at"},
      {"/local/file.mp4", "/local/file.mp4"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::Log::Url(c.url), c.shown) << c.url;
}

TEST(LogTest, CaptureCollectsLinesAndRestoresThePreviousSink) {
  engine::LogCapture outer;
  {
    engine::LogCapture inner;
    engine::Log::Warning("inner line");
    EXPECT_TRUE(inner.Contains("inner"));
  }
  engine::Log::Info("outer line");
  ASSERT_EQ(outer.Lines().size(), 1u);
  EXPECT_EQ(outer.Lines()[0].text, "outer line");
  EXPECT_EQ(outer.Lines()[0].level, engine::LogLevel::Info);
}

}  // namespace
