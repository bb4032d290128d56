// The phone's real scene on the local backend and the app's shipped theme: every themed widget takes its
// colour from a slot the theme has and names, and another theme put in its place recolours the tiles
// made after it at once and the rest of the screen once it is applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/data/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/scene_utils.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"
#include "playback/ui_kit/theme_meta.h"
#include "playback/ui_kit/theme_widgets.h"

namespace {

using engine::Color;
using KRCommonLib::SceneUtils;
using namespace KRThemeLib;
using namespace phone_testing;

std::string PathOf(const engine::Component& component) {
  std::string path = component.sceneObject().name();
  for (const engine::Transform* up = component.transform().parent(); up != nullptr; up = up->parent()) {
    path = up->sceneObject().name() + "/" + path;
  }
  return path;
}

class PhoneTheme : public PhoneWorld {
 protected:
  Color ColourOf(const std::string& path) {
    auto* graphic = driver_->Find<engine::Graphic>(path);
    return graphic != nullptr ? graphic->color : Color{-1, -1, -1, -1};
  }
  // A theme of the test's own, read from beside it.
  std::shared_ptr<Theme> Sunrise() {
    auto& assets = engine::Assets::Current();
    const auto shipped = assets.root();
    assets.SetRoot(PHONE_THEMING_DIR);
    auto theme = assets.Load<Theme>("sunrise");
    assets.SetRoot(shipped);
    return theme;
  }
};

TEST_F(PhoneTheme, EveryWidgetIsColouredFromASlotTheShippedThemeHasAndNames) {
  StartPhone();
  ThemeMeta* meta = ThemeMeta::Instance();
  ASSERT_NE(meta, nullptr);
  ASSERT_NE(meta->_theme, nullptr);
  const Theme& theme = *meta->_theme;
  const auto named = ThemeDefinition::ColorSlots();
  auto known = [&](const ThemeColor& slot) {
    Color ignored;
    return theme._colors.TryGetValue(slot._id, ignored) &&
           std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == slot._id; });
  };

  int graphics = 0;
  for (ThemedGraphic* themed : SceneUtils::FindAllComponents<ThemedGraphic>()) {
    ++graphics;
    EXPECT_TRUE(known(themed->_color)) << PathOf(*themed) << " slot " << themed->_color._id;
    ASSERT_NE(themed->Target(), nullptr) << PathOf(*themed);
    EXPECT_EQ(themed->Target()->color, theme.Color(themed->_color)) << PathOf(*themed);
  }
  EXPECT_GT(graphics, 0);
  for (TText* text : SceneUtils::FindAllComponents<TText>()) {
    EXPECT_TRUE(known(text->_textColor)) << PathOf(*text);
    EXPECT_EQ(text->color, theme.Color(text->_textColor)) << PathOf(*text);
  }
  // The controls' state tints come from the theme too, and are the engine's own, so nothing looks different.
  for (ThemedSelectable* themed : SceneUtils::FindAllComponents<ThemedSelectable>()) {
    for (const ThemeColor* slot : {&themed->_normal, &themed->_highlight, &themed->_pressed, &themed->_selected, &themed->_disabled}) {
      EXPECT_TRUE(known(*slot)) << PathOf(*themed) << " slot " << slot->_id;
    }
    ASSERT_NE(themed->Target(), nullptr) << PathOf(*themed);
    EXPECT_EQ(themed->Target()->colors(), engine::ColorBlock{}) << PathOf(*themed);
  }
}

TEST_F(PhoneTheme, AnotherThemeColoursTilesMadeAfterItAndTheScreenOnceApplied) {
  StartAsGuest();
  const auto sunrise = Sunrise();
  ASSERT_NE(sunrise, nullptr);
  const Color productBar = ColourOf(kTopBar), productCard = ColourOf("Templates/VideoTile");
  ThemeMeta::Instance()->_theme = sunrise;

  const std::string ocean = TileWithTitle(kCategories, "Ocean");
  ASSERT_FALSE(ocean.empty()) << driver_->ScreenText();
  TapAndSettle(ocean);
  const std::string kelp = TileWithTitle(kCategoryVideos, "Kelp forest");
  ASSERT_FALSE(kelp.empty()) << driver_->ScreenText();
  EXPECT_EQ(ColourOf(kelp), (Color{1, 0.98f, 0.95f, 1})) << "the card, with the slot's own alpha";
  EXPECT_EQ(ColourOf(kelp + "/Title"), (Color{0.15f, 0.12f, 0.1f, 1}));
  EXPECT_EQ(ColourOf(kelp + "/Options"), (Color{0, 0, 0, 1})) << "the surface slot the theme lacks";
  // Only the new tiles: what was there keeps the shipped theme's colours until the theme is applied.
  EXPECT_EQ(ColourOf(kTopBar), productBar);
  EXPECT_EQ(ColourOf("Templates/VideoTile"), productCard);

  ThemeMeta::Instance()->ThemeAllScenes();
  EXPECT_EQ(ColourOf(kTopBar), (Color{0.85f, 0.6f, 0.3f, 1}));
  EXPECT_EQ(ColourOf("Canvas/MainUI"), (Color{0.96f, 0.94f, 0.9f, 1}));
  EXPECT_EQ(ColourOf("Templates/VideoTile"), (Color{1, 0.98f, 0.95f, 1}));
  EXPECT_EQ(ColourOf(kBottomBar + "/Videos/Mark"), (Color{0, 0, 0, 0.45f})) << "a missing primary: black with the mark's alpha";
}

}  // namespace
