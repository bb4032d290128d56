// A video's tile in a list follows the file store's download of the video from frame to frame.
#include <gtest/gtest.h>

#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "phone/galleries/video_button.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using KestrionCommons::Utils::FileController;
using OrvoMobilePlayer::UI::VideoButton;

class VideoTile : public PhoneWorld {};

// Starts the download at the file store and not through the tile, so the tile can learn of it only
// by its own polling in Update.
TEST_F(VideoTile, ShowsItsDownloadWhileItRunsAndHidesItOnceStored) {
  StartAsGuest();
  Search("Forest walk");
  const std::string tile = TileWithTitle(kSearchVideos, "Forest walk");
  ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
  auto* button = driver_->Find<VideoButton>(tile);
  ASSERT_TRUE(button != nullptr && button->CurrentVideo());
  auto* panel = driver_->Find(tile + "/Downloading");
  ASSERT_NE(panel, nullptr);
  // Gives Update a frame to run with the video set before the panel is judged.
  driver_->Frame();
  EXPECT_FALSE(panel->activeSelf()) << "nothing is downloading yet";

  auto* files = FileController::Instance.Get();
  const std::string hd = button->CurrentVideo()->HDUrl().value_or("");
  // With an empty address the tile would never ask the file store, and the checks below would
  // prove nothing.
  ASSERT_FALSE(hd.empty());
  bool stored = false;
  files->GetFileFromUrl(hd, [&] { stored = true; }, [](std::string) {}, KestrionCommons::Utils::Constants::VIDEO_EXTENSION,
                        false);
  bool shownWhileQueued = false;
  ASSERT_TRUE(harness_->RunUntil([&] {
    // Both conditions must hold in the same check, and `|=` keeps one such moment even if later
    // checks see the download finished.
    shownWhileQueued |= files->IsDownloadingFile(hd) && panel->activeSelf();
    return stored;
  }, 60));
  EXPECT_TRUE(shownWhileQueued);
  // The panel changes only in Update, so it takes one more frame after the file is stored for the
  // tile to hide it.
  driver_->Frame();
  EXPECT_FALSE(files->IsDownloadingFile(hd));
  EXPECT_FALSE(panel->activeSelf()) << "the stored video's tile shows no download";
}

}  // namespace
