/*
 * Checks ParseOptions from both sides: a full command line and the defaults must land in the right
 * fields, and arguments it cannot use must give no options and an exact error text. The argument
 * lists are built in memory, so the paths in them need not exist.
 */
#include "apps/app_options.h"

#include <gtest/gtest.h>

namespace orvovr::app {
namespace {

TEST(AppOptions, ReadsFlagsAndTheHomeFolders) {
  const auto parsed = ParseOptions({"--front", "headset", "--config", "c.json", "--backend", "http://127.0.0.1:9/", "--home", "/tmp/h",
                                    "--cache-dir", "/var/c", "--script", "s", "--log", "-", "--headless",
                                    "--screenshot", "shot.png"});
  // Ends the test on failure, since the next line dereferences the optional.
  ASSERT_TRUE(parsed.options) << parsed.error;
  const AppOptions& o = *parsed.options;
  EXPECT_EQ(o.front, Front::Headset);
  EXPECT_EQ(o.configFile, "c.json");
  EXPECT_EQ(o.backendUrl, "http://127.0.0.1:9/");
  EXPECT_EQ(o.dataDir, "/tmp/h/data");
  EXPECT_EQ(o.cacheDir, "/var/c");  // a later flag wins over --home
  EXPECT_EQ(o.configDir, "/tmp/h/config");
  EXPECT_EQ(o.scriptFile, "s");
  EXPECT_EQ(o.logFile, "-");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.screenshotFile, "shot.png");
  EXPECT_FALSE(ParseOptions({}).options->headless);
  EXPECT_EQ(ParseOptions({}).options->front, Front::Phone);
  // A base without a trailing slash gains one; the base above already ends in a slash and stays as
  // it is.
  EXPECT_EQ(ParseOptions({"--backend", "http://h:1"}).options->backendUrl, "http://h:1/");
}

TEST(AppOptions, RefusesWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // --fullscreen is given a 1 so that it gets past the check for a missing value and is refused by
  // name.
  const Case cases[] = {
      {{"--config"}, "--config needs a value"},
      {{"--script", ""}, "--script needs a value"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--fullscreen", "1"}, "unknown option --fullscreen"},
      {{"--front", "watch"}, "--front is phone or headset, not watch"},
      {{"--backend", "127.0.0.1:8790"}, "--backend needs an http:// or https:// address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const auto parsed = ParseOptions(c.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace orvovr::app
