// The demo scenario opened from the phone's detail page as a person opens it: the first Play downloads
// its bundle, the second shows the loader and opens its scene, and the back key brings the hub back.
#include <array>
#include <cstdlib>
#include <optional>

#include "apps/app_e2e_fixture.h"
#include "engine/services/texture.h"
#include "testing/window_harness.h"
#include "testing/xvfb_server.h"

namespace {

using namespace app_testing;

const std::string kDetail = "Canvas/MainUI/Pages/ScenarioDetail";

// As a guest to the scenario's detail page, Play twice, then back; `loaderShot` is taken while the
// loader shows on the way in.
std::string OpenAndLeave(const std::optional<fs::path>& loaderShot = std::nullopt) {
  std::string script =
      "wait-online 15\ncatalogue 30\nwait-text Continue as guest\ntap-text Continue as guest\nwait-text Featured\n"
      "tap Canvas/MainUI/BottomBar/Scenarios\ntap-text Reef survey scenario\nwait-text A scenario scene with quests.\n"
      "tap " + kDetail + "/Play\nwait-text Delete download\n"
      "tap " + kDetail + "/Play\nwait-text Loading...\n";
  if (loaderShot) script += "wait-scene Loader 10\nscreenshot " + loaderShot->string() + "\n";
  script += "wait-scene ReefSurvey 30\nback\nwait-text Loading...\nwait-scene Main 10\n"
            "wait-text A scenario scene with quests.\nwait-text Delete download\nquit\n";
  return script;
}

TEST_F(AppEndToEnd, ThePhoneOpensTheDemoScenarioBehindTheLoaderAndBackBringsTheHubBack) {
  auto args = Args();
  args.insert(args.end(), {"--front", "phone", "--headless"});
  const RunResult run = Run(Write("scenario.script", OpenAndLeave()), args);
  ASSERT_EQ(run.exitCode, 0) << run.output << "\n" << ReadAll(LogFile());
  // From the opening on, nothing went wrong: no scene was missing on the way in or out.
  const std::string log = ReadAll(LogFile());
  const auto opened = log.find("Asset loaded");
  ASSERT_NE(opened, std::string::npos) << log;
  EXPECT_EQ(log.find("error: ", opened), std::string::npos) << log.substr(opened);
}

// What the loader shows in a window of the phone's shape: the page's colour over the whole screen,
// the short blue bar under the name and nothing of the hub (its play button is of the same blue).
TEST_F(AppEndToEnd, ThePhonesLoaderCoversTheHubInAWindow) {
  testing_support::XvfbServer xvfb(1600, 1200);
  ORVO_REQUIRE_XVFB(xvfb);
  // SDL, D-Bus and the GL driver keep what they allocate until the windowed app ends.
  const char* leaks = std::getenv("LSAN_OPTIONS");
  const std::optional<std::string> previous = leaks ? std::optional<std::string>(leaks) : std::nullopt;
  ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  const fs::path shotFile = root_ / "phone-loader.png";
  auto args = Args();
  args.insert(args.end(), {"--front", "phone"});
  const RunResult run = Run(Write("loader.script", OpenAndLeave(shotFile)), args);
  if (previous) {
    ::setenv("LSAN_OPTIONS", previous->c_str(), 1);
  } else {
    ::unsetenv("LSAN_OPTIONS");
  }
  ASSERT_EQ(run.exitCode, 0) << run.output;

  engine::Texture shot(1, 1);
  std::string error;
  ASSERT_TRUE(shot.LoadImage(ReadAll(shotFile), &error)) << error;
  testing_support::WindowHarness::Keep(shot, "phone-loader");
  ASSERT_EQ(shot.width(), 540);
  ASSERT_EQ(shot.height(), 960);
  const auto near = [&shot](int x, int y, std::array<int, 3> colour) {
    const std::size_t at = (static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4;
    for (std::size_t i = 0; i < 3; ++i) {
      if (std::abs(shot.pixels()[at + i] - colour[i]) > 12) return false;
    }
    return true;
  };
  const std::array<int, 3> page{18, 21, 29}, blue{46, 140, 240};
  int pagePixels = 0, bluePixels = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 540; ++x) {
      pagePixels += near(x, y, page);
      bluePixels += near(x, y, blue);
    }
  }
  EXPECT_GT(pagePixels, 540 * 960 * 9 / 10);
  EXPECT_TRUE(near(270, 470, blue)) << "the bar";
  EXPECT_GT(bluePixels, 500);
  EXPECT_LT(bluePixels, 2000) << "no button of the hub shows through";
  EXPECT_TRUE(near(10, 900, page)) << "the bottom bar is covered";
}

}  // namespace
