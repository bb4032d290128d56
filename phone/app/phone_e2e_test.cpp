// The phone as a person uses it, on the real catalogue client and the local backend with the demo
// catalogue: every step taps through the UI and checks the screen and the backend.
#include <algorithm>

#include <gtest/gtest.h>

#include "backend/user/user_controller.h"
#include "foundation/file_controller.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Utils::FileController;

// The key of the demo account's record in the backend. It has to belong to the account
// SignInDemoUser signs in with, because the favourite checks read this record after that login.
constexpr const char* kDemoUser = "demoUser0000000000000000000";
using namespace phone_testing;
// Kept as a std::string so tab names can be appended with + to form a path.
const std::string kBottom = kBottomBar;

// The titles handed to ShownInOrder, which gives them back in the order the screen has them. The
// order written here is therefore not an expectation; each check states its own.
const std::vector<std::string> kOceanVideos = {"Coral reef dive", "Kelp forest", "lagoon at dawn"};

// Steps the test takes more than once or that need a wait. A fatal assertion inside a helper ends
// that helper and not the test body, so the body still goes on to its next step.
class PhoneEndToEnd : public phone_testing::PhoneWorld {
 protected:
  // Needs the video categories on screen. The tile is looked up by its title because its path is
  // not fixed, and an empty result stops here with the screen's text before anything is tapped.
  void OpenOcean() {
    const std::string tile = TileWithTitle(kCategories, "Ocean");
    ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
    TapAndSettle(tile);
    ASSERT_TRUE(Shows("Ocean")) << driver_->ScreenText();
  }
  // Takes the name of the option's object in the sheet, such as "TitleDes", not the label a person
  // reads. The sheet must be closed before the call and is checked to be closed again after Done,
  // so calls can follow one another.
  void SortBy(const std::string& option) {
    TapAndSettle("Canvas/MainUI/TopBar/SortCategory");
    ASSERT_TRUE(Shows("Sort by")) << driver_->ScreenText();
    TapAndSettle("Canvas/Sort/Sheet/Panel/" + option, 2);
    TapAndSettle("Canvas/Sort/Sheet/Panel/Done", 3);
    EXPECT_FALSE(Shows("Sort by"));
  }
  // Logs in through the controller instead of the login page. The answer arrives in a callback, so
  // frames are run until it has set the flag; the three further steps give the pages time to react
  // to the new user.
  void SignInDemoUser() {
    bool signedIn = false;
    UserController::Instance()->FirebaseLogin("demo@orvovr.local", "orvovr-demo", [&](const std::string&) { signedIn = true; });
    ASSERT_TRUE(harness_->RunUntil([&] { return signedIn; }, 60)) << harness_->Log().Joined();
    harness_->Step(3);
  }
};

// One long session in which later steps live on what earlier ones left: the HD file a guest
// downloads is what the offline list shows at the end, and the shared texts are counted from the
// start of the test. Moving or dropping a step changes what the following ones may expect.
TEST_F(PhoneEndToEnd, BrowsesSortsSearchesDownloadsKeepsFavouritesSharesAndShowsTheSavedPage) {
  StartPhone();

  // Start: the sign-in page, then on as a guest into the video categories.
  ASSERT_TRUE(Shows("Continue as guest")) << driver_->ScreenText();
  TapAndSettle(kPages + "/Login/Main/Home/Skip", 3);
  ASSERT_TRUE(Shows("Featured")) << driver_->ScreenText();
  EXPECT_TRUE(Shows("Guest"));
  for (const char* category : {"Ocean", "Nature"}) EXPECT_TRUE(Shows(category)) << category;
  // The event reaches the backend some time after the tap, so this waits for it instead of looking
  // once.
  ASSERT_TRUE(harness_->RunUntil([&] { return server_->AnalyticsEvents().dump().find("GUEST_LOG_IN") != std::string::npos; }, 60))
      << server_->AnalyticsEvents().dump();

  // The saved page tells a guest to sign in.
  TapAndSettle(kBottom + "/Saved", 3);
  EXPECT_TRUE(Shows("Sign in to keep your favourites.")) << driver_->ScreenText();
  TapAndSettle(kBottom + "/Videos", 3);

  // A category, sorted by each option; views compare as numbers.
  OpenOcean();
  // Before an option is chosen the videos already stand in the order of TitleAsc, which is why
  // that option is tried last, when the list has been rearranged.
  EXPECT_EQ(ShownInOrder(kOceanVideos), (std::vector<std::string>{"Coral reef dive", "Kelp forest", "lagoon at dawn"}));
  const struct {
    const char* option;
    std::vector<std::string> order;
  } sorts[] = {
      {"TitleDes", {"lagoon at dawn", "Kelp forest", "Coral reef dive"}},
      {"ModifiedAsc", {"Coral reef dive", "lagoon at dawn", "Kelp forest"}},
      {"ModifiedDes", {"Kelp forest", "lagoon at dawn", "Coral reef dive"}},
      {"Views", {"Kelp forest", "Coral reef dive", "lagoon at dawn"}},
      {"TitleAsc", {"Coral reef dive", "Kelp forest", "lagoon at dawn"}},
  };
  // Each row expects another order than the row before it, and the first another than the unsorted
  // page, so a choice that had no effect fails. For example, Views must move "Coral reef dive"
  // from third to second after ModifiedDes.
  for (const auto& sort : sorts) {
    SortBy(sort.option);
    EXPECT_EQ(ShownInOrder(kOceanVideos), sort.order) << sort.option;
  }

  // Search by a tag's title from the video gallery.
  TapAndSettle(kBottom + "/Images", 2);
  // The Videos tab was already chosen before the category was opened. The bar raises a page when a
  // toggle comes on, so another tab is visited first to make this tap a change.
  TapAndSettle(kBottom + "/Videos", 2);
  TapAndSettle("Canvas/MainUI/SearchBar/Field", 1);
  // None of the three titles contains this word, so a match on titles alone would not find them.
  driver_->Type("marine");
  TapAndSettle("Canvas/MainUI/SearchBar/Go", 2);
  // In catalogue order.
  EXPECT_EQ(ShownInOrder(kOceanVideos), (std::vector<std::string>{"Kelp forest", "lagoon at dawn", "Coral reef dive"}))
      << driver_->ScreenText();

  // A video's detail page; an HD download with its progress and speed.
  const std::string kelp = TileWithTitle(kSearchVideos, "Kelp forest");
  ASSERT_FALSE(kelp.empty()) << driver_->ScreenText();
  TapAndSettle(kelp, 2);
  ASSERT_TRUE(Shows("100 Views")) << driver_->ScreenText();
  auto* files = FileController::Instance.Get();
  auto* viewer = OrvoMobilePlayer::UI::VideoViewerUI::Instance();
  // Guards the dereference below and shows that the tap handed the viewer a video.
  ASSERT_TRUE(viewer != nullptr && viewer->CurrentVideo) << driver_->ScreenText();
  const std::string hd = viewer->CurrentVideo->HDUrl().value_or("");
  // The URL is the key under which a stored file is remembered. It must be absent now, or the wait
  // below would end at once without a download.
  ASSERT_FALSE(files->HasFileInPrefs(hd));
  // A plain tap, without settling: frames run here would go by unobserved, and the progress text
  // might come and go in them.
  driver_->Tap(kVideoDetail + "/Download");
  bool sawDownloading = false, sawSpeed = false;
  // The progress texts are short-lived, so every poll reads the screen and the flags keep what was
  // seen once. The wait ends when the file is recorded as stored.
  ASSERT_TRUE(harness_->RunUntil([&] {
    const std::string screen = driver_->ScreenText();
    sawDownloading |= screen.find("Downloading High Quality video") != std::string::npos;
    sawSpeed |= screen.find("Mbs/s") != std::string::npos;
    return files->HasFileInPrefs(hd);
  }, 60));
  harness_->Step(2);
  EXPECT_TRUE(sawDownloading);
  // A quick download can end before a poll catches the speed on screen, so the viewer's own last
  // text counts too.
  EXPECT_TRUE(sawSpeed || viewer->downloadSpeed.find("Mbs/s") != std::string::npos) << viewer->downloadSpeed;
  EXPECT_TRUE(Shows("High Quality video stored locally")) << driver_->ScreenText();
  const auto requests = server_->Requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& r) {
    return r.method == "GET" && r.path.find("forest_hd.mp4") != std::string::npos;
  }));

  // A guest's heart opens the profile page and keeps nothing.
  TapAndSettle(kVideoDetail + "/Heart", 2);
  EXPECT_TRUE(Shows("Profile")) << driver_->ScreenText();
  EXPECT_TRUE(harness_->Log().Contains("cant add to fav if user is null"));

  // Signed in, the heart adds and removes the favourite in the user's record.
  SignInDemoUser();
  // Signing in leads back to the categories, so the video has to be opened again from there.
  EXPECT_TRUE(Shows("Featured")) << driver_->ScreenText();
  OpenOcean();
  TapAndSettle(TileWithTitle(kCategoryVideos, "Kelp forest"), 2);
  TapAndSettle(kVideoDetail + "/Heart", 2);
  // Waiting for the favourite to arrive also gives the next wait its meaning: its absence would
  // hold just as well if it had never been added.
  ASSERT_TRUE(harness_->RunUntil([&] { return UserRecord(kDemoUser)["favoriteVideos"].contains("v-kelp"); }, 60))
      << UserRecord(kDemoUser).dump();
  TapAndSettle(kVideoDetail + "/Heart", 2);
  ASSERT_TRUE(harness_->RunUntil([&] { return !UserRecord(kDemoUser)["favoriteVideos"].contains("v-kelp"); }, 60))
      << UserRecord(kDemoUser).dump();

  // The options sheet shares the web-player link.
  TapAndSettle(kVideoDetail + "/Options", 2);
  EXPECT_TRUE(Shows("Add to favourites")) << driver_->ScreenText();
  // The file stored while browsing as a guest is still there after signing in, so the sheet offers
  // to delete it.
  EXPECT_TRUE(Shows("Delete HD"));
  TapAndSettle("Canvas/VideoOptions/Panel/Share", 1);
  ASSERT_EQ(shared_->shared.size(), 1u);
  EXPECT_NE(shared_->shared[0].find("Watch \"Kelp forest\" on "), std::string::npos) << shared_->shared[0];
  // The space after the id ends it, so a longer id that merely begins with v-kelp does not match.
  EXPECT_NE(shared_->shared[0].find("player?video=v-kelp "), std::string::npos) << shared_->shared[0];
  TapAndSettle("Canvas/VideoOptions/Panel/Close", 1);
  EXPECT_FALSE(Shows("Add to favourites"));

  // A 360 image's detail page and its sheet: favourite and share.
  TapAndSettle(kBottom + "/Images", 3);
  TapAndSettle(TileWithTitle(kImageCategories, "Ocean"));
  EXPECT_TRUE(Shows("Bay at noon")) << driver_->ScreenText();
  TapAndSettle(TileWithTitle(kCategoryImages, "Harbour panorama"));
  ASSERT_TRUE(Shows("3 Views")) << driver_->ScreenText();
  EXPECT_TRUE(Shows("Download"));
  TapAndSettle(kImageDetail + "/Options", 2);
  TapAndSettle("Canvas/ImageOptions/Panel/AddToFav", 2);
  ASSERT_TRUE(harness_->RunUntil([&] { return UserRecord(kDemoUser)["favoriteImages"].contains("i-pano"); }, 60))
      << UserRecord(kDemoUser).dump();
  // The sheet is still open, and its entry has turned from adding to removing.
  EXPECT_TRUE(Shows("Remove favourite"));
  TapAndSettle("Canvas/ImageOptions/Panel/Share", 1);
  ASSERT_EQ(shared_->shared.size(), 2u);
  // The image text has two spaces before "on", the video text above has one.
  EXPECT_NE(shared_->shared[1].find("Watch \"Harbour panorama\"  on "), std::string::npos) << shared_->shared[1];
  EXPECT_NE(shared_->shared[1].find("display?image=i-pano "), std::string::npos) << shared_->shared[1];
  TapAndSettle("Canvas/ImageOptions/Panel/Close", 1);

  // The saved page: no favourite videos, the stored HD video offline, the favourite image.
  TapAndSettle(kBottom + "/Saved", 3);
  // The video's heart was taken back and the page begins with videos, so the favourite image does
  // not count here.
  EXPECT_TRUE(Shows("No favourites yet.")) << driver_->ScreenText();
  TapAndSettle(kSaved + "/Kind/Offline", 2);
  EXPECT_TRUE(Shows("Kelp forest")) << driver_->ScreenText();
  // This video was never downloaded, so its absence shows that the list is limited to stored
  // files.
  EXPECT_FALSE(Shows("Coral reef dive"));
  // Kind and type are separate choices: the kind goes back to favourites first, then the type
  // moves to images.
  TapAndSettle(kSaved + "/Kind/Favourites", 2);
  TapAndSettle(kSaved + "/Type/Images", 2);
  EXPECT_TRUE(Shows("Harbour panorama")) << driver_->ScreenText();
  EXPECT_FALSE(Shows("No favourites yet."));
}

}  // namespace
