// The sync page as the window draws it while hosting, with one joined device.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "phone/sync/sync_screen_world.h"
#include "synchost/testing/sync_fixture.h"
#include "testing/window_harness.h"

namespace sync_screen_testing {
namespace {

using testing_support::WindowHarness;

constexpr int kWidth = 540, kHeight = 960;  // half the 1080 x 1920 reference

bool Near(std::array<int, 4> p, std::array<float, 3> colour, int tolerance = 8) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(p[i] - static_cast<int>(colour[i] * 255 + 0.5f)) > tolerance) return false;
  }
  return true;
}

std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// The fills the scene is expected to use; a change of the page's colours has to be repeated here.
const std::array<float, 3> kPrimary{0.180f, 0.549f, 0.941f}, kSurface{0.118f, 0.137f, 0.184f},
    kCard{0.161f, 0.184f, 0.243f}, kGood{0.298f, 0.741f, 0.447f}, kAccent{0.949f, 0.388f, 0.298f};

class SyncPixels : public SyncScreen {
 protected:
  void SetUp() override {
    // The window size is requested before the base class sets up the scene, and the window itself
    // is checked last.
    UseWindow(kWidth, kHeight);
    SyncScreen::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
  }
  // The offset dx moves the sample sideways from the centre of the element, to a spot clear of
  // whatever is drawn in the middle.
  std::array<int, 4> At(const engine::Texture& shot, const std::string& path, float dx = 0) {
    const auto c = driver_->CenterOf(path);
    return WindowHarness::PixelAt(shot, static_cast<int>(c.x + dx), static_cast<int>(c.y));
  }
};

// Takes one shot before hosting and one with a headset that has reported, and samples single
// pixels in each. A failed check prints the colour it found.
TEST_F(SyncPixels, TheHostingPageDrawsTheDeviceWithItsBatteryAndTheVideosToPlay) {
  OpenSyncPage();
  auto offline = window_->Shot();
  ASSERT_TRUE(offline);
  WindowHarness::Keep(*offline, "phone_sync_offline");
  EXPECT_TRUE(Near(At(*offline, kServer + "/Offline/Start", -100), kPrimary)) << Show(At(*offline, kServer + "/Offline/Start", -100));
  Host();
  auto& headset = Join("Headset A");
  auto status = sync_test::StatusText("Headset A");
  // A headset at 80 % and charging, and the phone itself at whatever this machine reports.
  status.replace(status.find("\"BatteryLevel\":0"), 16, "\"BatteryLevel\":80");
  Report(headset, status);
  // Both conditions are needed: the row appears when the device is added, the panel only with a
  // status after that.
  ASSERT_TRUE(harness_->RunUntil([&] { return Active(kDeviceRows + "/Headset A") && Active(kServer + "/Devices"); }));
  // Lets the page settle before the shot is taken.
  harness_->Step(2);
  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "phone_sync_hosting");

  const std::string row = kDeviceRows + "/Headset A";
  EXPECT_TRUE(Near(At(*shot, row + "/Name", 150), kSurface)) << Show(At(*shot, row + "/Name", 150));
  // The good colour shows that the bar is filled at this point and that 80 does not count as low.
  EXPECT_TRUE(Near(At(*shot, row + "/Battery/Level", -10), kGood)) << Show(At(*shot, row + "/Battery/Level", -10));
  EXPECT_TRUE(Near(At(*shot, row + "/Resync", -40), kCard)) << Show(At(*shot, row + "/Resync", -40));
  const std::string reef = VideoRow("Coral reef dive");
  ASSERT_FALSE(reef.empty());
  EXPECT_TRUE(Near(At(*shot, reef + "/Play", -30), kPrimary)) << Show(At(*shot, reef + "/Play", -30));
  EXPECT_TRUE(Near(At(*shot, kServer + "/StopAll", -50), kAccent)) << Show(At(*shot, kServer + "/StopAll", -50));
}

}  // namespace
}  // namespace sync_screen_testing
