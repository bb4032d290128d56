/*
 * Drives the menu scene by pointer, from the lobby to the categories, a category's videos, the
 * favourites and the profile page. Set-up loads the lobby and menu and finds the controller, but
 * leaves the lobby open, so each test skips it first. Pages are judged by which objects are active
 * and by the titles read from the grids. Steps that depend on the backend wait for a condition
 * before the next action.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/library/content_library.h"
#include "headset/lobby/lobby_ui_manager.h"
#include "headset/menu/ui_controller.h"
#include "headset/testing/headset_world.h"

namespace {

using KestrionCommons::Lobby::LobbyUIManager;
using OrvoVRPlayer::UI::UIController;

constexpr const char* kCategories = "Menu/Main/Categories/Grid";
constexpr const char* kVideos = "Menu/Main/Videos/Grid";

class MenuTest : public headset_testing::HeadsetWorld {
 protected:
  void SetUp() override {
    HeadsetWorld::SetUp();
    if (HasFatalFailure()) return;
    LoadLobbyAndMenu();
    menu = ui.Find<UIController>("MenuController");
    ASSERT_NE(menu, nullptr);
  }

  // The titles of the tiles under a grid, in order.
  std::vector<std::string> Tiles(const std::string& grid) {
    std::vector<std::string> titles;
    auto* g = ui.Find(grid);
    if (g == nullptr) return titles;
    for (auto* tile : g->transform().children()) {
      // Destroyed tiles can still be among the children, so they are left out, as are hidden ones.
      if (engine::IsMarkedForDestroy(*tile) || !tile->activeInHierarchy()) continue;
      auto* label = ui.Find<engine::StyledText>(grid + "/" + tile->name() + "/title");
      // A tile without a title label still counts, as "?", so the list length stays the number of
      // visible tiles.
      titles.push_back(label ? label->text() : "?");
    }
    return titles;
  }
  // The index counts raw children, including the ones Tiles leaves out, so it matches a place in
  // that list only when no such tile comes before it.
  std::string TilePath(const std::string& grid, int index) {
    return grid + "/" + ui.Find(grid)->transform().children()[index]->name();
  }
  bool Selected(const std::string& grid, int index) { return Active(TilePath(grid, index) + "/Selected"); }

  UIController* menu = nullptr;
};

TEST_F(MenuTest, SkippingTheLobbyOpensTheCategoriesAndATileOpensItsVideos) {
  EXPECT_FALSE(Active("Menu/Main")) << "the menu waits for the lobby";
  Point("Lobby/WelcomeUser/Skip");
  ASSERT_TRUE(Active("Menu/Main"));
  ASSERT_TRUE(Active("Menu/Main/Categories"));
  const auto categories = Tiles(kCategories);
  ASSERT_EQ(categories.size(), OrvoVRPlayer::Library::OrvoPlayerLibrary::GetCategoriesWithVideos().size());
  ASSERT_FALSE(categories.empty());
  EXPECT_TRUE(Selected(kCategories, 0)) << "the first tile starts selected";

  // With more than one category, the last tile is not the one that starts selected, so the page
  // title shows that the tap decided.
  const std::string chosen = categories.back();
  Point(TilePath(kCategories, static_cast<int>(categories.size()) - 1));
  ASSERT_TRUE(Active("Menu/Main/Videos")) << ui.ScreenText();
  EXPECT_FALSE(Active("Menu/Main/Categories"));
  EXPECT_TRUE(Shows(chosen)) << "the video page is titled with the category";
  EXPECT_FALSE(Tiles(kVideos).empty());

  Point("Menu/Main/Videos/Back");
  EXPECT_TRUE(Active("Menu/Main/Categories"));
  EXPECT_FALSE(Active("Menu/Main/Videos"));
  EXPECT_TRUE(Tiles(kVideos).empty()) << "a hidden video gallery drops its tiles";
}

TEST_F(MenuTest, ATapAfterALongDragStillSelectsButTheReleaseOfThatDragDoesNot) {
  Point("Lobby/WelcomeUser/Skip");
  auto* gallery = ui.Find<OrvoVRPlayer::UI::UIGalleryExperiences>("MenuPages/VideoCategories");
  ASSERT_NE(gallery, nullptr);
  ASSERT_GE(Tiles(kCategories).size(), 2u);
  std::vector<std::string> chosen;
  // Owned by the gallery, so the static event drops it with the scene.
  OrvoVRPlayer::UI::UIGalleryExperiences::OnCategoryVideoSelected.AddListener(
      *gallery, [&](OrvoVRPlayer::UI::CategoryPtr c) { chosen.push_back(c->title.value_or("")); });

  struct Case {
    double dragSeconds;
    bool selects;
  };
  // The limit lies between the two: a drag of 0.25 seconds swallows the click on its release, one
  // of 0.15 does not.
  for (const Case& c : {Case{0.25, false}, Case{0.15, true}}) {
    chosen.clear();
    gallery->OnBeginDrag();
    harness.AdvanceTime(c.dragSeconds);
    gallery->OnEndDrag();
    // The release that ends the drag clicks the tile under it in the same frame.
    ui.Find<engine::Button>(TilePath(kCategories, 1))->onClick.Invoke();
    // Exactly one, so a click delivered twice would fail as well.
    EXPECT_EQ(chosen.size(), c.selects ? 1u : 0u) << c.dragSeconds;
    menu->OnLobbyClosed();
    ui.Frame(3);
  }
  // Long after a long drag, a plain tap selects.
  gallery->OnBeginDrag();
  harness.AdvanceTime(0.5);
  gallery->OnEndDrag();
  // Frames have to pass, because a click in the frame where the drag ends counts as its release.
  ui.Frame(2);
  // The last round left a title in the list, which would spoil the count.
  chosen.clear();
  Point(TilePath(kCategories, 1));
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(MenuTest, TheTabBarShowsFavouritesOnlyWithFavouritesAndRestartsItsCheckWhenShownAgain) {
  Point("Lobby/WelcomeUser/Skip");
  EXPECT_FALSE(Active("Menu/Main/Tabs/Favorites"));
  EXPECT_FALSE(Active("Menu/Main/Tabs/Saved")) << "no video file is stored";

  users->FirebaseRegister("fan@example.com", "fan-pass", "", "", "", "", false);
  ASSERT_TRUE(harness.RunUntil([this] { return users->GetUser() != nullptr && Active("Menu/Main"); }));
  // The sign-in's own replies (a write follows another once it is answered) are in before the change.
  ASSERT_TRUE(harness.RunUntilRequestsAnswered());
  ASSERT_TRUE(harness.RunUntilRequestsAnswered());
  users->AddFavoriteVideo("v1");
  // The favourite is on the backend before the menu is looked at, so no late reply can undo it.
  const std::string record = FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::USER_SECTOR +
                             users->GetUser()->LocalId.value_or("") + "/favoriteVideos";
  // Both the user's own list and the stored record must hold the video.
  ASSERT_TRUE(harness.RunUntil([&] {
    const auto stored = backend.server().ReadDatabase(record);
    return users->IsVideoInFavourites("v1") && stored.is_object() && stored.contains("v1");
  }));
  harness.Step(5);
  // Time passes while the bar is hidden, and a single frame after it returns must be enough for
  // the tab to appear.
  menu->ShowMainUI(false);
  harness.AdvanceTime(3);
  menu->ShowMainUI(true);
  ui.Frame();
  EXPECT_TRUE(Active("Menu/Main/Tabs/Favorites")) << "the check runs again once the bar is shown";

  Point("Menu/Main/Tabs/Favorites");
  ASSERT_TRUE(Active("Menu/Main/Videos")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Favourites"));
  // The whole list is compared, so a video that is not a favourite would fail here.
  EXPECT_EQ(Tiles(kVideos), (std::vector<std::string>{"Cows"}));

  Point("Menu/Main/Tabs/Profile");
  EXPECT_FALSE(Active("Menu/Main"));
  EXPECT_TRUE(Active("Lobby/Profile")) << "the profile tab opens the lobby's profile page";
}

}  // namespace
