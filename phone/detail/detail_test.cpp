// The detail pages and options sheets in the phone scene: unavailable qualities, a picture that left
// the catalogue, and the shared widgets.
#include <gtest/gtest.h>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/ui/rect_transform.h"
#include "phone/detail/detail_widgets.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

// Runs the detail pages and sheets in the whole phone scene, by choosing an item through the hub
// and then tapping controls by their path. Results are read from the screen text, the widgets'
// state, the log and the list of shared items. The helpers expect the hub and the button to exist.
// Each test starts as a guest and lets a frame pass after a selection before it reads the page.
class Detail : public PhoneWorld {
 protected:
  VideoPlayerUIManager& hub() { return *VideoPlayerUIManager::Instance(); }
  bool Interactable(const std::string& path) { return driver_->Find<engine::Button>(path)->interactable(); }
};

TEST_F(Detail, AQualityWithoutAFileCannotBeDownloaded) {
  StartAsGuest();
  hub().OnVideoSelected(hub().GetVideoById("v-city"));
  driver_->Frame();
  EXPECT_TRUE(Shows("Download : 0 MB")) << driver_->ScreenText();  // HD, under a megabyte
  // The switch starts on HD; this tap turns it to SD, for which the city video has no file.
  TapAndSettle(kVideoDetail + "/Quality/Switch/Knob", 2);
  EXPECT_TRUE(Shows("SD Unavailable")) << driver_->ScreenText();
  TapAndSettle(kVideoDetail + "/Options", 2);
  EXPECT_TRUE(Interactable(kVideoSheet + "/DownloadHD"));
  EXPECT_FALSE(Interactable(kVideoSheet + "/DownloadSD"));
}

TEST_F(Detail, AVideoWithoutDurationShowsZeroAndANullVideoChangesNothing) {
  StartAsGuest();
  auto forest = hub().GetVideoById("v-forest");
  // Emptied before the selection, so the page is filled from a video without a duration.
  forest->duration = "";
  hub().OnVideoSelected(forest);
  driver_->Frame();
  EXPECT_TRUE(Shows("00:00"));
  auto* viewer = VideoViewerUI::Instance();
  viewer->SetVideo(nullptr);
  driver_->Frame();
  // The viewer keeps the forest video rather than storing the null, so the page still has its
  // content.
  EXPECT_EQ(viewer->CurrentVideo, forest);
  EXPECT_TRUE(harness_->Log().Contains("WARNING: VIDEO IS NULL!"));
  EXPECT_TRUE(Shows("Forest walk"));
}

TEST_F(Detail, TheImageSheetOfAPictureThatLeftTheCatalogueShowsNothingAndSharesNothing) {
  StartAsGuest();
  hub().OnEnvironmentSelected(hub().GetImageById("i-pano"));
  driver_->Frame();
  TapAndSettle(kImageDetail + "/Options", 2);
  // The line must have been there first, or the checks for its absence below would pass on a sheet
  // that never opened.
  ASSERT_TRUE(Shows("Add to favourites")) << driver_->ScreenText();
  FirebaseDatabaseOrvovr::Instance()->imagesCollection.Erase("i-pano");
  driver_->Frame(2);
  EXPECT_FALSE(Shows("Add to favourites"));
  EXPECT_FALSE(Shows("Remove favourite"));
  EXPECT_FALSE(Interactable(kImageSheet + "/DownloadImage"));
  TapAndSettle(kImageSheet + "/Share", 1);
  TapAndSettle(kImageSheet + "/Play", 1);
  EXPECT_TRUE(shared_->shared.empty());
  EXPECT_TRUE(harness_->Log().Contains("The image i-pano is no longer in the catalogue"));
}

TEST_F(Detail, TheQualitySwitchFlipsOnATapAndTheDownloadBarClamps) {
  StartAsGuest();
  hub().OnVideoSelected(hub().GetVideoById("v-reef"));
  driver_->Frame();
  auto* quality = driver_->Find<MobileCustomToggle>(kVideoDetail + "/Quality/Switch");
  std::vector<bool> changes;
  quality->ToggleChanged.AddListener([&](bool on) { changes.push_back(on); });
  auto* knob = driver_->Find<engine::RectTransform>(kVideoDetail + "/Quality/Switch/Knob");
  EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 22);
  TapAndSettle(kVideoDetail + "/Quality/Switch/Knob", 1);
  EXPECT_FALSE(quality->IsOn);
  EXPECT_FLOAT_EQ(knob->anchoredPosition().x, -22);
  // Set writes the opposite value and then flips it as a tap would, so the change is reported
  // once, with true.
  quality->Set(true);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  auto* bar = driver_->Find<MobileDownloadBar>(kVideoDetail + "/Downloading/Bar");
  auto* rect = driver_->Find<engine::RectTransform>(kVideoDetail + "/Downloading/Bar");
  for (const auto& [value, scale] : std::vector<std::pair<float, float>>{{-0.5f, 0}, {0.4f, 0.4f}, {3, 1}}) {
    // Read back without a frame in between, as the bar's Update would write its own progress over
    // this value. The clamp turns -0.5 into 0 and 3 into 1.
    bar->SetPercentage(value);
    EXPECT_FLOAT_EQ(rect->localScale().x, scale) << value;
  }
}

}  // namespace
