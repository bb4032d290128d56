// The saved page's lists and hints, in the phone scene on the demo catalogue.
#include <algorithm>

#include <gtest/gtest.h>

#include "foundation/file_controller.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/saved/saved_videos_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using KestrionCommons::Utils::FileController;
using OrvoMobilePlayer::UI::VideoPlayerUIManager;

class SavedPage : public PhoneWorld {
 protected:
  // Counts visible texts that equal the given one in full, so a video listed twice gives 2, where
  // a plain check for presence would still pass.
  long Count(const std::string& text) {
    const auto texts = driver_->VisibleTexts();
    return std::count(texts.begin(), texts.end(), text);
  }
  // Starts the download with callbacks that do nothing, then waits until the file controller lists
  // the address as stored. A failed download shows up as a timeout here.
  void Store(const std::string& url) {
    auto* files = FileController::Instance.Get();
    files->GetFileFromUrl(url, [] {}, [](std::string) {}, ".mp4", false);
    ASSERT_TRUE(harness_->RunUntil([&] { return files->HasFileInPrefs(url); }, 60));
  }
};

TEST_F(SavedPage, AGuestSeesTheSignInHintUntilFilesAreStoredAndThenEachStoredVideoOnce) {
  StartAsGuest();
  TapAndSettle(kBottomBar + "/Saved", 2);
  EXPECT_TRUE(Shows("Sign in to keep your favourites.")) << driver_->ScreenText();
  TapAndSettle(kSaved + "/Kind/Offline", 2);
  EXPECT_TRUE(Shows("Sign in to keep your favourites."));
  // For a guest, the sign-in hint takes the place of the hint for an empty offline list.
  EXPECT_FALSE(Shows("Nothing stored on this phone yet."));

  auto reef = VideoPlayerUIManager::Instance()->GetVideoById("v-reef");
  // Both sizes of the same video are stored, giving the page two reasons to list it. The count
  // below must still be 1.
  Store(*reef->HDUrl());
  Store(*reef->SDUrl());
  driver_->Frame(2);
  EXPECT_EQ(Count("Coral reef dive"), 1) << driver_->ScreenText();
  EXPECT_FALSE(Shows("Sign in to keep your favourites."));
  EXPECT_FALSE(Shows("Kelp forest"));

  // The images of the same tab: none stored.
  TapAndSettle(kSaved + "/Type/Images", 2);
  EXPECT_FALSE(Shows("Coral reef dive"));
  EXPECT_TRUE(Shows("Sign in to keep your favourites."));
}

TEST_F(SavedPage, TheEmptyListsButtonGoesToTheGalleryOfTheKindShown) {
  StartAsGuest();
  TapAndSettle(kBottomBar + "/Saved", 2);
  TapAndSettle(kSaved + "/Type/Images", 2);
  // The event of the empty-list hints' buttons.
  OrvoMobilePlayer::UI::SavedVideosUI::GalleryButtonPressed.Invoke();
  // The event is raised directly, without a tap on a hint's button. The Images toggle set before
  // it decides which gallery is expected.
  driver_->Frame(2);
  EXPECT_TRUE(Shows("360 image categories")) << driver_->ScreenText();
}

}  // namespace
