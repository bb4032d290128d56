// The hub's page stack and the top bar's controls, driven through the phone scene.
#include <gtest/gtest.h>

#include "backend/database/firebase_database_orvovr.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/saved/saved_videos_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

// Wraps the phone scene with three views of its state: which pages are stacked, which page's panel
// is on, and whether an object at a path is really visible.
class Hub : public PhoneWorld {
 protected:
  VideoPlayerUIManager& hub() { return *VideoPlayerUIManager::Instance(); }
  // Lists the page types from the bottom of the stack to the top, as numbers that are easy to
  // compare. Entries that are gone or are not MobilePaginatorPage objects are left out, so the
  // result can be shorter than the stack.
  std::vector<int> Stack() {
    std::vector<int> types;
    for (const auto& entry : hub().pageStack) {
      if (auto* page = dynamic_cast<MobilePaginatorPage*>(entry.Get())) types.push_back(static_cast<int>(page->pageType));
    }
    return types;
  }
  // Looks at the panel's own switch, whereas Active below also requires every parent to be on. A
  // page that is missing or has no panel counts as not shown.
  bool PageShown(PanelType type) {
    auto* page = hub().GetByType(type);
    return page && page->MainUITabPanel && page->MainUITabPanel->activeSelf();
  }
  bool Active(const std::string& path) {
    auto* o = driver_->Find(path);
    return o && o->activeInHierarchy();
  }
};

// The numbers are PanelType values: 0 is the sign-in page, 4 the video categories, 9 the videos of
// one category, 5 the video detail and 2 the saved page.
TEST_F(Hub, APageAlreadyStackedIsShownWithoutPushingAndBackReopensTheOneBelow) {
  StartAsGuest();
  EXPECT_EQ(Stack(), (std::vector<int>{0, 4}));  // the sign-in page stays beneath
  TapAndSettle(kBottomBar + "/Images", 2);
  TapAndSettle(kBottomBar + "/Videos", 2);
  // A bottom bar press clears the stack before it shows its page, so neither the guest's start nor
  // the Images page is left beneath.
  EXPECT_EQ(Stack(), (std::vector<int>{4}));
  TapAndSettle(TileWithTitle(kCategories, "Ocean"));
  TapAndSettle(TileWithTitle(kCategoryVideos, "Kelp forest"), 2);
  TapAndSettle(kBottomBar + "/Saved", 2);
  // Saved is the bottom bar page that does not clear the stack, so 2 lands on top of the path
  // walked so far.
  EXPECT_EQ(Stack(), (std::vector<int>{4, 9, 5, 2}));

  // Type 5 is already stacked, so opening another video shows and refills that page without a
  // second entry. The top of the stack stays 2 although page 5 is on screen.
  SavedVideosUI::OnVideoSavedSelect.Invoke(hub().GetVideoById("v-reef"));
  driver_->Frame();
  EXPECT_EQ(Stack(), (std::vector<int>{4, 9, 5, 2}));
  EXPECT_TRUE(PageShown(PanelType::VideoViewer));
  EXPECT_TRUE(Shows("Coral reef dive"));

  // Back removes the 2 and shows the new top, page 5, which was already visible. The next press
  // removes the 5 and reopens 9 with its category still filled in.
  TapAndSettle(kTopBar + "/Back", 2);
  EXPECT_EQ(Stack(), (std::vector<int>{4, 9, 5}));
  EXPECT_TRUE(PageShown(PanelType::VideoViewer));
  TapAndSettle(kTopBar + "/Back", 2);
  EXPECT_EQ(Stack(), (std::vector<int>{4, 9}));
  EXPECT_TRUE(PageShown(PanelType::VideosInCategoryGallery));
  EXPECT_TRUE(Shows("Ocean"));
}

TEST_F(Hub, BackWithOneEntryLeavesTheCurrentPageOnScreen) {
  StartAsGuest();
  TapAndSettle(kBottomBar + "/Scenarios", 2);
  ASSERT_EQ(Stack(), (std::vector<int>{15}));
  // Called directly because this page shows no Back button, as the table in the next test states.
  // The only entry is removed, yet nothing below it exists to open, so the page must stay visible.
  hub().PageBack();
  driver_->Frame();
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(PageShown(PanelType::ScenarioGallery));
  EXPECT_TRUE(Shows("Reef survey scenario")) << driver_->ScreenText();
}

TEST_F(Hub, TheTopBarShowsBackProfileAndSortByPageType) {
  StartAsGuest();
  // Profile has no column because it is expected exactly where Back is not.
  const struct {
    PanelType page;
    bool back, sort, sortCategory;
  } cases[] = {
      {PanelType::login, false, false, false},          {PanelType::Contact, false, false, false},
      {PanelType::SavedVideos, false, false, false},    {PanelType::CategoryVideoGallery, false, true, false},
      {PanelType::VideoViewer, true, false, false},     {PanelType::SearchPanel, true, false, false},
      {PanelType::Profile, true, false, false},         {PanelType::VideosInCategoryGallery, true, false, true},
      {PanelType::CategoryEnvironmentGallery, false, false, false}, {PanelType::EnvironmentDetail, true, false, false},
      {PanelType::ScenarioGallery, false, true, false}, {PanelType::EnvironmentsInCategoryGallery, true, false, true},
  };
  for (const auto& c : cases) {
    // Pages are opened without any data, so the buttons have to follow from the page type alone.
    hub().ShowPanel(c.page);
    driver_->Frame();
    const std::string name = PanelTypeName(c.page);
    EXPECT_EQ(Active(kTopBar + "/Back"), c.back) << name;
    EXPECT_EQ(Active(kTopBar + "/Profile"), !c.back) << name;
    EXPECT_EQ(Active(kTopBar + "/Sort"), c.sort) << name;
    EXPECT_EQ(Active(kTopBar + "/SortCategory"), c.sortCategory) << name;
  }
}

TEST_F(Hub, CategoryTilesFollowACategoryThatChangedWhileTheirNumberStayedTheSame) {
  StartAsGuest();
  ASSERT_TRUE(Shows("Nature"));
  auto* client = FirebaseDatabaseOrvovr::Instance();
  // Find gives a pointer to the collection's own slot, so assigning through it swaps the stored
  // record. Pages that hold the old record keep the old title until the event below.
  auto* nature = client->categoryCollection.Find("c-nature");
  ASSERT_NE(nature, nullptr);
  // A reload brings new records.
  auto renamed = std::make_shared<Category>(**nature);
  renamed->title = "Wild nature";
  *nature = renamed;
  client->CategoriesReceived.Invoke(client->CategoriesWithVideos());
  driver_->Frame(2);
  EXPECT_TRUE(Shows("Wild nature")) << driver_->ScreenText();
  // The same list again rebuilds nothing.
  const std::string tile = TileWithTitle(kCategories, "Wild nature");
  client->CategoriesReceived.Invoke(client->CategoriesWithVideos());
  driver_->Frame(2);
  EXPECT_EQ(TileWithTitle(kCategories, "Wild nature"), tile);
}

}  // namespace
