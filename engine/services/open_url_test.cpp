/*
 * Runs the real launch path against a small shell script that records its arguments in a scratch
 * folder. The opener runs on its own after the call returns, so the tests wait for its record
 * before comparing it.
 */
#include "engine/services/open_url.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "testing/scratch_folder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stands in for xdg-open: writes each argument it got on a line of its own.
    opener_ = folder_ / "opener";
    // The script writes to "args.part" and renames it when done, so a waiting test never reads a
    // half-written "args".
    std::ofstream(opener_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder_ / "args").string()
                           << ".part'\nmv '" << (folder_ / "args").string() << ".part' '" << (folder_ / "args").string()
                           << "'\n";
    ::chmod(opener_.c_str(), 0755);
  }

  std::string ArgumentsSeen() {
    auto file = folder_ / "args";
    // Waits up to 500 x 10 ms, or 5 seconds; if no file appears, the result is an empty string and
    // the comparison fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(10ms);
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  const testing_support::ScratchFolder scratch_{"orvo-open-url"};
  // Initialised from scratch_, so it must stay declared after it.
  const std::filesystem::path folder_ = scratch_.path();
  std::filesystem::path opener_;
};

TEST_F(OpenUrlTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  // A shell would split this at the blank and run the touch command, leaving a file in the working
  // directory.
  const std::string url = "https://example.org/a b?q=1&x=$(touch pwned);echo 'hi'";
  ASSERT_TRUE(OpenUrlInBrowser(url, opener_.c_str()));
  EXPECT_EQ(ArgumentsSeen(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(OpenUrlTest, RefusesAnythingButWebAddresses) {
  LogCapture log;
  // The last two have an accepted scheme: one has nothing after it, the other holds a line break.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "http://", "HTTPS://x\n-y"}) {
    EXPECT_FALSE(OpenUrlInBrowser(url, opener_.c_str())) << url;
  }
  EXPECT_TRUE(OpenUrlInBrowser("HTTP://Example.org/", opener_.c_str()));
  EXPECT_EQ(ArgumentsSeen(), "HTTP://Example.org/\n");
  EXPECT_FALSE(log.Contains("passwd"));
}

}  // namespace
}  // namespace engine
