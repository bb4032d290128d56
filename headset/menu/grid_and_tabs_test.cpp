// The category grids' cells and the tab bar's colours, on the menu scene.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/system.h"
#include "headset/menu/galleries.h"
#include "headset/menu/grid_layout.h"
#include "headset/menu/tab_selector.h"
#include "headset/testing/headset_world.h"

namespace {

using OrvoVRPlayer::UI::GridLayoutConfig;
using OrvoVRPlayer::UI::TabType;
using OrvoVRPlayer::UI::UIContentGridLayout;
using OrvoVRPlayer::UI::UIMainGallery;
using OrvoVRPlayer::UI::UITabSelector;

class GridAndTabsTest : public headset_testing::HeadsetWorld {
 protected:
  // Each test starts past the lobby with the categories page open. A fatal failure in the base
  // set-up returns only from that function, so it is checked before the scene is used.
  void SetUp() override {
    HeadsetWorld::SetUp();
    if (HasFatalFailure()) return;
    LoadLobbyAndMenu();
    Point("Lobby/WelcomeUser/Skip");
    ASSERT_TRUE(Active("Menu/Main/Categories"));
  }

  // Dereferenced without a check, so the path must name a grid in the scene.
  engine::GridLayoutGroup& Grid(const std::string& path) { return *ui.Find<engine::GridLayoutGroup>(path); }
  engine::Vector2 FirstTileSize(const std::string& grid) {
    // Tiles get their size from the layout pass, which has to run before the rectangle is read;
    // the grid needs at least one tile.
    engine::UiSystem::Current().UpdateCanvases();
    auto* tile = ui.Find(grid)->transform().children().front();
    return tile->GetComponent<engine::RectTransform>()->rect().size();
  }
};

TEST_F(GridAndTabsTest, EachCategoryGalleryGivesItsGridTheCellSizeOfItsOwnConfiguration) {
  const struct {
    const char* gallery;
    const char* grid;
    const char* tab;
    TabType type;
  } galleries[] = {
      {"MenuPages/VideoCategories", "Menu/Main/Categories/Grid", "Menu/Main/Tabs/Gallery", TabType::CategoryVideoGallery},
      {"MenuPages/EnvironmentCategories", "Menu/Main/Environments/Grid", "Menu/Main/Tabs/Backgrounds",
       TabType::CategoryEnvironmentGallery}};
  for (const auto& g : galleries) {
    SCOPED_TRACE(g.gallery);
    auto* config = ui.Find<GridLayoutConfig>(g.gallery);
    ASSERT_NE(config, nullptr);
    Point(g.tab);
    ASSERT_TRUE(Active(g.grid));
    EXPECT_EQ(Grid(g.grid).cellSize, (engine::Vector2{200, 90})) << "the scene's grid has no size of its own";
    EXPECT_EQ(FirstTileSize(g.grid), (engine::Vector2{200, 90}));

    // A new size is taken when the gallery is filled again.
    config->gridCellSizeX = 150;
    // 150 by 60 differs from 200 by 90 on both axes, so an update of one alone would fail.
    config->gridCellSizeY = 60;
    ui.Find<UITabSelector>("Menu/Main/Tabs")->TabSwitch(g.type);
    ui.Frame(2);
    EXPECT_EQ(Grid(g.grid).cellSize, (engine::Vector2{150, 60}));
    EXPECT_EQ(FirstTileSize(g.grid), (engine::Vector2{150, 60}));
  }
}

TEST_F(GridAndTabsTest, AGalleryWithoutAConfigurationKeepsTheGridsCellsAndSpacingIsSetOnTheGrid) {
  auto* gallery = ui.Find<UIMainGallery>("MenuPages/VideoCategories");
  auto& grid = Grid("Menu/Main/Categories/Grid");
  // Clearing this reference is what leaves the gallery without a configuration; 120 by 70 is
  // unlike the 200 by 90 seen before, so an overwrite would show.
  gallery->contentGridLayoutControl = {};
  grid.cellSize = {120, 70};
  // An empty list still goes through SetLayout, which is the step under test.
  gallery->Init({});
  EXPECT_EQ(grid.cellSize, (engine::Vector2{120, 70}));

  auto* layout = ui.Find<UIContentGridLayout>("Menu/Main/Categories/Grid");
  // Different values for x and y would reveal swapped axes.
  layout->SetSpacing(30, 12);
  EXPECT_EQ(grid.spacing, (engine::Vector2{30, 12}));
  layout->SetGridCell(64, 32);
  EXPECT_EQ(grid.cellSize, (engine::Vector2{64, 32}));
}

TEST_F(GridAndTabsTest, TheChosenTabTakesTheSelectedColoursAndTheOneItReplacesTheUnselectedOnes) {
  auto* bar = ui.Find<UITabSelector>("Menu/Main/Tabs");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->selectedTextColor, bar->unselectedTextColor) << "the scene tells the two apart";
  auto looks = [&](const std::string& tab) {
    auto* toggle = ui.Find<engine::Toggle>("Menu/Main/Tabs/" + tab);
    auto* text = ui.Find<engine::TextGraphic>("Menu/Main/Tabs/" + tab + "/Text");
    // The three colours are compared together, so a tab that changes only its text or only its
    // background fails.
    return std::tuple{toggle->colors().normalColor, toggle->colors().highlightedColor, text->color};
  };
  const auto selected = std::tuple{bar->selectedColor, bar->selectedHighlightColor, bar->selectedTextColor};
  // The unselected highlight is plain white here, not a colour the bar holds.
  const auto unselected = std::tuple{bar->unselectedColor, engine::Color::white(), bar->unselectedTextColor};
  // Skipping the lobby opens the categories without marking a tab, so these four begin unselected.
  for (const char* tab : {"Gallery", "Backgrounds", "Experiences", "Profile"}) EXPECT_EQ(looks(tab), unselected) << tab;

  Point("Menu/Main/Tabs/Backgrounds");
  EXPECT_EQ(looks("Backgrounds"), selected);
  EXPECT_EQ(looks("Gallery"), unselected);
  // Gallery was never raised, so only this second press shows a chosen tab being lowered.
  Point("Menu/Main/Tabs/Experiences");
  EXPECT_EQ(looks("Experiences"), selected);
  EXPECT_EQ(looks("Backgrounds"), unselected) << "the one it replaces is lowered";
}

}  // namespace
