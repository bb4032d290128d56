// Search and the sort sheet in the phone scene, on the demo catalogue.
#include <gtest/gtest.h>

#include "phone/hub/video_player_ui_manager.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;

// Drives the phone scene by taps and typed queries and checks which titles and which page are on
// the screen. Bottom-bar taps choose the gallery that the next search covers, and the results are
// read back in the order shown. This list holds the titles that the video queries look for, and
// each expected result is a subset of it.
const std::vector<std::string> kVideos = {"Coral reef dive", "Kelp forest", "lagoon at dawn", "Forest walk",
                                          "City flyover (HD only)"};

class SearchAndSort : public PhoneWorld {
 protected:
  bool OnPage(PanelType type) {
    auto* page = VideoPlayerUIManager::Instance()->GetByType(type);
    // The page lookup may give null, which counts as not being on that page.
    return page && page->MainUITabPanel->activeSelf();
  }
};

TEST_F(SearchAndSort, BeforeAnyGalleryASearchFindsNothing) {
  StartPhone();
  // No gallery has been opened, so lastPanel is still 0 and Matches gives an empty list for it.
  Search("reef");
  EXPECT_TRUE(Shows("Nothing found. Try another word.")) << driver_->ScreenText();
  EXPECT_TRUE(OnPage(PanelType::login));
}

TEST_F(SearchAndSort, QueriesMatchTitlesDescriptionsAndTagsInAnyCaseEachItemOnce) {
  StartAsGuest();
  const struct {
    const char* query;
    std::vector<std::string> found;  // in catalogue order; empty: the no-result text
  } cases[] = {
      {"ma", {}},                                                       // too short
      {"MaRiNe", {"Kelp forest", "lagoon at dawn", "Coral reef dive"}},  // a tag's title
      {"kelp", {"Kelp forest"}},                                         // title, description and tag
      {"colour bars", {"Forest walk", "Kelp forest"}},                   // descriptions
      {"zzz", {}},
  };
  for (const auto& c : cases) {
    // A successful search leaves the results page open. Going to the images and back returns to
    // the video gallery, so each query starts there and covers the videos.
    TapAndSettle(kBottomBar + "/Images", 2);
    TapAndSettle(kBottomBar + "/Videos", 2);
    Search(c.query);
    if (c.found.empty()) {
      EXPECT_TRUE(Shows("Nothing found. Try another word.")) << c.query;
      EXPECT_TRUE(OnPage(PanelType::CategoryVideoGallery)) << c.query;
      continue;
    }
    EXPECT_TRUE(OnPage(PanelType::SearchPanel)) << c.query;
    EXPECT_FALSE(Shows("Nothing found. Try another word.")) << c.query;
    EXPECT_EQ(ShownInOrder(kVideos), c.found) << c.query;
  }
}

TEST_F(SearchAndSort, AfterTheScenarioGallerySearchesGoToTheScenarios) {
  StartAsGuest();
  TapAndSettle(kBottomBar + "/Scenarios", 2);
  EXPECT_TRUE(Shows("Search Activities")) << driver_->ScreenText();
  // The about page is no gallery, so lastPanel stays 15 and the query still covers the scenarios.
  TapAndSettle(kBottomBar + "/About", 2);
  Search("survey");
  EXPECT_TRUE(Shows("Reef survey scenario")) << driver_->ScreenText();
  EXPECT_FALSE(Shows("Coral reef dive"));
}

TEST_F(SearchAndSort, CancelKeepsTheListAndTheNextFillUsesTheNewOption) {
  StartAsGuest();
  TapAndSettle(kBottomBar + "/Scenarios", 2);
  const std::vector<std::string> scenarios = {"Reef survey scenario", "Virtual museum tour"};
  EXPECT_EQ(ShownInOrder(scenarios), scenarios);
  TapAndSettle(kTopBar + "/Sort", 2);
  TapAndSettle("Canvas/Sort/Sheet/Panel/TitleDes", 2);
  TapAndSettle("Canvas/Sort/Sheet/Panel/Cancel", 2);
  // Cancel does not refill the list, but the toggle stays on; the next visit then sorts by title
  // descending, V before R.
  EXPECT_EQ(ShownInOrder(scenarios), scenarios);
  TapAndSettle(kBottomBar + "/About", 2);
  TapAndSettle(kBottomBar + "/Scenarios", 2);
  EXPECT_EQ(ShownInOrder(scenarios), (std::vector<std::string>{"Virtual museum tour", "Reef survey scenario"}));
}

}  // namespace
