// Each front end as a person runs it: its demo tour headless on the local backend, a restart offline
// from what the device keeps, and its first screen in a window on a private X server.
#include <array>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>

#include "apps/app_e2e_fixture.h"
#include "engine/services/texture.h"
#include "foundation/file_controller.h"
#include "testing/window_harness.h"
#include "testing/xvfb_server.h"

namespace {

using namespace app_testing;

struct Tour {
  const char* front;
  const char* script;                 // under apps/demo
  std::vector<std::string> shown;     // console lines of the tour
  const char* offline;                // the restart's script
  const char* played;                 // the activity the tour's play leaves on the backend, if any
};

const Tour kPhone = {
    "phone", "phone_tour.script",
    {"script: type 17 characters", "signed in: demo@orvovr.local", "script: tap Canvas/MainUI/Pages/VideoDetail/Download",
     "Coral reef dive (HD) stored on this device", "script: tap Canvas/MainUI/Pages/VideoDetail/Play360",
     "playback: opening the video", " / 0:03 [", "script: done"},
    "expect-offline 2\nexpect-user demo@orvovr.local\ncatalogue\nexpect-stored v-reef hd\n"
    // The restored user is shown in the top bar, but the welcome page stays: the bottom bar leads on.
    "wait-text demo@orvovr.local\ntap Canvas/MainUI/BottomBar/Videos\n"
    "wait-text Featured\ntap-text Ocean\nwait-text Coral reef dive\nquit\n",
    "Played Video: Coral reef dive"};
const Tour kHeadset = {
    "headset", "headset_tour.script",
    {"script: type 17 characters", "signed in: demo@orvovr.local", "Coral reef dive (HD) stored on this device",
     "script: point Menu/Main/Videos/Detail/Play", " / 0:03 [", "script: done"},
    "expect-offline 2\nexpect-user demo@orvovr.local\ncatalogue\nexpect-stored v-reef hd\n"
    "wait-text Ocean\npoint-text Ocean\nwait-text Coral reef dive\nquit\n",
    nullptr};  // the tour ends the app while the video plays

class FrontEnds : public AppEndToEnd {
 protected:
  // A failed test's screenshots stay for a person to look at.
  void TearDown() override {
    if (HasFailure()) {
      const fs::path kept = fs::temp_directory_path() /
                            ("orvovr-shots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
      std::error_code error;
      fs::create_directories(kept, error);
      for (const auto& entry : fs::directory_iterator(root_, error)) {
        if (entry.path().extension() == ".png") fs::copy_file(entry.path(), kept / entry.path().filename(),
                                                              fs::copy_options::overwrite_existing, error);
      }
      std::cout << "the screenshots are kept in " << kept.string() << "\n";
    }
    AppEndToEnd::TearDown();
  }

  std::vector<std::string> FrontArgs(const char* front) const {
    auto args = Args();
    args.insert(args.end(), {"--front", front, "--headless"});
    return args;
  }

  // The tour on the backend, then a restart with the backend gone.
  void TourThenOffline(const Tour& tour) {
    const RunResult online = Run(fs::path(APPS_SOURCE_DIR) / "demo" / tour.script, FrontArgs(tour.front));
    ASSERT_EQ(online.exitCode, 0) << online.output;
    for (const std::string& line : tour.shown) EXPECT_NE(online.output.find(line), std::string::npos) << line;

    // The e-mail and password went to the identity service, never to the console or the log.
    const auto requests = server_->Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const localbackend::RequestRecord& r) {
      return r.method == "POST" && r.path == "/identitytoolkit/v3/relyingparty/verifyPassword";
    }));
    const std::string shown = online.output + ReadAll(LogFile());
    for (const std::string& secret : {std::string(server_->ApiKey()), std::string("auth="), std::string("orvovr-demo\n"),
                                     std::string("\"password\""), std::string("idToken")}) {
      EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
    }

    // The HD file the detail page downloaded is stored under the hash of its URL, byte for byte.
    const std::string hdUrl =
        server_->StorageRoot("orvovr-demo.appspot.com") + "flamelink%2fmedia%2freef_hd.mp4?alt=media";
    const fs::path stored = root_ / "home" / "data" / "files" /
                            (std::to_string(KestrionCommons::Utils::FileController::GetFileCacheKey(hdUrl)) + ".mp4");
    ASSERT_TRUE(fs::exists(stored)) << stored;
    EXPECT_EQ(ReadAll(stored),
              ReadAll(fs::path(ORVOVR_DEMO_MEDIA_DIR) / "storage/orvovr-demo.appspot.com/flamelink/media/reef_hd.mp4"));

    if (tour.played != nullptr) {
      const nlohmann::json activities = server_->ReadDatabase(std::string(kContent) + "activity/en-US");
      ASSERT_TRUE(activities.is_object()) << activities.dump();
      EXPECT_TRUE(std::any_of(activities.begin(), activities.end(), [&tour](const nlohmann::json& entry) {
        return entry.value("activity", "") == tour.played && entry.value("userId", "") == kDemoUser;
      })) << activities.dump();
    }

    server_->Stop();
    auto offlineArgs = FrontArgs(tour.front);
    const RunResult offline = Run(Write(std::string(tour.front) + "-offline.script", tour.offline), offlineArgs);
    ASSERT_EQ(offline.exitCode, 0) << offline.output;
    EXPECT_NE(offline.output.find("offline, the catalogue comes from this device: 5 videos"), std::string::npos)
        << offline.output;
  }
};

TEST_F(FrontEnds, ThePhonesTourThenAnOfflineRestart) { TourThenOffline(kPhone); }

TEST_F(FrontEnds, TheHeadsetsTourThenAnOfflineRestart) { TourThenOffline(kHeadset); }

// While one lives, apps started with a window are not checked for leaks in sanitized builds: SDL, D-Bus
// and the GL driver keep what they allocate until the process ends. The headless runs check the app.
class WindowedRuns {
 public:
  WindowedRuns() {
    if (const char* options = std::getenv("LSAN_OPTIONS")) previous_ = options;
    ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  }
  ~WindowedRuns() {
    if (previous_) {
      ::setenv("LSAN_OPTIONS", previous_->c_str(), 1);
    } else {
      ::unsetenv("LSAN_OPTIONS");
    }
  }
  WindowedRuns(const WindowedRuns&) = delete;
  WindowedRuns& operator=(const WindowedRuns&) = delete;

 private:
  std::optional<std::string> previous_;
};

// A pixel of a screenshot, x from the left and y from the top.
// A shot the app wrote, kept for a person to look at when ORVO_SHOTS names a folder.
engine::Texture LoadShot(const fs::path& file, std::string& error) {
  engine::Texture shot(1, 1);
  if (shot.LoadImage(ReadAll(file), &error)) testing_support::WindowHarness::Keep(shot, file.stem().string());
  return shot;
}

// A tour's script with a screenshot after each step that waits for the screen, and the shots' files.
std::string TourWithShots(const std::string& tourName, const fs::path& folder, std::vector<fs::path>& shots) {
  std::istringstream tour(ReadAll(fs::path(APPS_SOURCE_DIR) / "demo" / tourName));
  std::string script;
  for (std::string line; std::getline(tour, line);) {
    script += line + "\n";
    if (line.rfind("wait-text ", 0) != 0) continue;
    shots.push_back(folder / (fs::path(tourName).stem().string() + "-" + std::to_string(shots.size() + 1) + ".png"));
    script += "screenshot " + shots.back().string() + "\n";
  }
  return script;
}

std::array<int, 3> Pixel(const engine::Texture& shot, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width()) + static_cast<std::size_t>(x)) * 4;
  return {shot.pixels()[at], shot.pixels()[at + 1], shot.pixels()[at + 2]};
}

bool Near(std::array<int, 3> pixel, std::array<int, 3> wanted) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(pixel[i] - wanted[i]) > 12) return false;
  }
  return true;
}

// The first screen of each front end, in a window of its shape: the phone's welcome with its guest
// button, the headset's lobby in both eyes side by side. ORVO_SHOTS keeps the pictures.
TEST_F(FrontEnds, EachFrontEndsFirstScreenInAWindow) {
  testing_support::XvfbServer xvfb(1600, 1200);
  ORVO_REQUIRE_XVFB(xvfb);
  const WindowedRuns windowed;
  struct Point {
    int x, y;
    std::array<int, 3> colour;
    const char* what;
  };
  const struct {
    const char* front;
    const char* shown;
    int width, height;
    std::vector<Point> points;
  } cases[] = {
      {"phone", "Continue as guest", 540, 960,
       {{120, 478, {46, 140, 240}, "the sign-in button"}, {120, 563, {41, 47, 62}, "the account button"},
        {270, 250, {18, 21, 29}, "the page"}}},
      // The eyes see the lobby from two places: its panel sits 562 px apart in the two halves.
      {"headset", "Skip", 1152, 640,
       {{245, 200, {46, 140, 240}, "the left eye's first button"}, {245 + 562, 200, {46, 140, 240}, "the right eye's"},
        {20, 600, {12, 13, 17}, "the left eye's home sphere"}, {20 + 576, 600, {12, 13, 17}, "the right eye's"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.front);
    const fs::path shotFile = root_ / (std::string(c.front) + "-first.png");
    auto args = Args();
    args.insert(args.end(), {"--front", c.front, "--screenshot", shotFile.string()});
    const RunResult run = Run(Write(std::string(c.front) + "-first.script",
                                    "wait-online\ncatalogue\nwait-text " + std::string(c.shown) + "\nwait 0.5\nquit\n"),
                              args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string error;
    const engine::Texture shot = LoadShot(shotFile, error);
    ASSERT_TRUE(error.empty()) << error << "\n" << run.output;
    EXPECT_EQ(shot.width(), c.width);
    EXPECT_EQ(shot.height(), c.height);
    if (shot.width() != c.width || shot.height() != c.height) continue;
    for (const Point& p : c.points) {
      const auto pixel = Pixel(shot, p.x, p.y);
      EXPECT_TRUE(Near(pixel, p.colour)) << p.what << " at " << p.x << "," << p.y << " is " << pixel[0] << ","
                                         << pixel[1] << "," << pixel[2];
    }
  }
}

// How many pixels of a shot are within reach of a colour: what a step shows, wherever it is laid out.
int Count(const engine::Texture& shot, std::array<int, 3> colour) {
  int count = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) count += Near(Pixel(shot, x, y), colour) ? 1 : 0;
  }
  return count;
}

// The phone's tour in a window, a screenshot after each step that waits for the screen: the welcome
// page, the sign-in form, the category gallery with its tiles, a category's page under its header, the
// detail page with the video's picture and its play button, the video on the 360 sphere, and back.
// ORVO_SHOTS keeps the pictures.
TEST_F(FrontEnds, ThePhonesTourInAWindowShowsEachStep) {
  testing_support::XvfbServer xvfb(1600, 1200);
  ORVO_REQUIRE_XVFB(xvfb);
  const WindowedRuns windowed;
  std::vector<fs::path> shots;
  const std::string script = TourWithShots("phone_tour.script", root_, shots);
  const RunResult run = Run(Write("tour-shots.script", script), Args());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // A colour's pixels on a step's screen, at least and at most: a tile of a category is about 27000
  // pixels, the reef's picture 9000 on a tile and 20000 on its detail page; the search button, always
  // there, is 4000 of the play button's blue, the play button 15000 more.
  const std::array<int, 3> featured{192, 128, 32}, nature{63, 127, 63}, ocean{31, 111, 139}, yellow{255, 255, 0},
      blue{46, 140, 240}, field{41, 47, 62};
  struct Colour {
    std::array<int, 3> colour;
    const char* what;
    int least, most;
  };
  const Colour galleryTiles[] = {{featured, "the Featured tile", 20000, 40000},
                                 {nature, "the Nature tile", 20000, 40000},
                                 {ocean, "the Ocean tile", 20000, 40000},
                                 {blue, "no play button", 0, 8000}};
  const Colour category[] = {{ocean, "the Ocean header", 40000, 70000},
                             {nature, "no Nature tile", 0, 200},
                             {yellow, "the reef's tile", 5000, 15000},
                             {blue, "no play button", 0, 8000}};
  const Colour detail[] = {{yellow, "the reef's picture", 15000, 30000},
                           {ocean, "no category", 0, 200},
                           {blue, "the play button", 15000, 30000}};
  // The welcome page: its sign-in button and the search button (about 28000 pixels of the blue), the
  // account and guest buttons; the form: its two fields; the sphere: the picture's yellow half, no page.
  const Colour welcome[] = {{blue, "the sign-in button", 20000, 36000}, {field, "the account buttons", 35000, 60000}};
  const Colour form[] = {{blue, "the sign-in button", 20000, 36000}, {field, "the two fields", 50000, 85000}};
  // The invitation: its Answer button over the dimmed page; the questions: the Send button, their cards.
  const Colour invitation[] = {{blue, "the answer button", 9000, 18000}};
  const Colour questions[] = {{blue, "the send button", 11000, 20000}, {field, "the question cards", 100000, 180000}};
  const Colour sphere[] = {{yellow, "the reef's left half", 150000, 260000}, {blue, "no detail page", 0, 8000}};
  const struct {
    const char* step;
    std::span<const Colour> colours;
  } steps[] = {
      {"the welcome page", welcome},          {"the sign-in form", form},
      {"the category gallery", galleryTiles}, {"the Ocean category", category},
      {"the reef's detail page", detail},     {"the HD file stored", detail},
      {"the questionnaire's invitation", invitation}, {"the questions", questions},
      {"the reef on the 360 sphere", sphere}, {"back on the detail page", detail},
      {"back in the category", category},     {"back in the gallery", galleryTiles},
  };
  ASSERT_EQ(shots.size(), std::size(steps));
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(steps[i].step);
    std::string error;
    const engine::Texture shot = LoadShot(shots[i], error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(shot.width(), 540);
    for (const Colour& c : steps[i].colours) {
      const int count = Count(shot, c.colour);
      EXPECT_TRUE(count >= c.least && count <= c.most) << c.what << ": " << count << " pixels";
    }
  }
}

// White pixels (the headset's letters) in a shot's columns from `left` to `right`.
int WhiteIn(const engine::Texture& shot, int left, int right) {
  int count = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = left; x < right; ++x) count += Near(Pixel(shot, x, y), {255, 255, 255}) ? 1 : 0;
  }
  return count;
}

// The headset's tour in a window: after each step that waits for the screen, both eyes show the step's
// page (as much white in either half, within a tenth), and the page differs from the step before.
TEST_F(FrontEnds, TheHeadsetsTourInAWindowShowsEachStepToBothEyes) {
  testing_support::XvfbServer xvfb(1600, 1200);
  ORVO_REQUIRE_XVFB(xvfb);
  const WindowedRuns windowed;
  std::vector<fs::path> shots;
  const std::string script = TourWithShots("headset_tour.script", root_, shots);
  auto args = Args();
  args.insert(args.end(), {"--front", "headset"});
  const RunResult run = Run(Write("headset-shots.script", script), args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The lobby, the menu, the category, the detail page, the file stored, the questionnaire's offer.
  ASSERT_EQ(shots.size(), 6u);
  int before = -1;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(shots[i].filename().string());
    std::string error;
    const engine::Texture shot = LoadShot(shots[i], error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(shot.width(), 1152);
    const int left = WhiteIn(shot, 0, 576), right = WhiteIn(shot, 576, 1152);
    EXPECT_GT(left, 150);
    EXPECT_NEAR(left, right, left / 10) << "the eyes disagree";
    if (i != 4) {  // the file stored is on the same page
      EXPECT_NE(left, before) << "the page did not change";
    }
    before = left;
  }
}

}  // namespace
