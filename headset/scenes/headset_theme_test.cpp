// The headset's scene files with the app's shipped theme: every themed widget names a slot the theme has
// and names, and another theme put in its place colours the gallery tiles made after it at once and the
// panels once it is applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/data/assets.h"
#include "engine/ui/graphic.h"
#include "headset/menu/ui_controller.h"
#include "headset/testing/headset_world.h"
#include "playback/ui_kit/theme_asset_referencer.h"
#include "foundation/scene_utils.h"
#include "playback/ui_kit/theme_meta.h"
#include "playback/ui_kit/theme_widgets.h"

namespace {

using engine::Color;
using KRThemeLib::ThemeMeta;

class HeadsetTheme : public headset_testing::HeadsetWorld {
 protected:
  // A path with no graphic gives -1 in each channel, a colour no widget is given. It can't be
  // mistaken for the opaque black (0, 0, 0, 1) that the tests below expect for a slot the theme
  // lacks, so a wrong path fails its comparison.
  Color ColourOf(const std::string& path) {
    auto* graphic = ui.Find<engine::Graphic>(path);
    return graphic != nullptr ? graphic->color : Color{-1, -1, -1, -1};
  }
  // A theme of the test's own, read from beside it.
  std::shared_ptr<KRThemeLib::Theme> Sunrise() {
    auto& assets = engine::Assets::Current();
    // The asset root is shared by every later load, so it is kept here and put back once the
    // test's theme is read. Left on the scenes directory, the next load of a shipped asset would
    // look in the wrong place.
    const auto shipped = assets.root();
    assets.SetRoot(ORVO_HEADSET_SCENES_DIR);
    auto theme = assets.Load<KRThemeLib::Theme>("sunrise");
    assets.SetRoot(shipped);
    return theme;
  }
};

TEST_F(HeadsetTheme, EveryWidgetOfTheSceneFilesIsColouredFromASlotTheShippedThemeHasAndNames) {
  for (const char* file : {"world.scene.json", "lobby.scene.json", "menu.scene.json"}) LoadHeadsetScene(file);
  auto definition = engine::Assets::Current().Load<KRThemeLib::ThemeDefinition>("theme/definition");
  ASSERT_NE(definition, nullptr);
  const auto named = KRThemeLib::ThemeDefinition::ColorSlots();
  // A slot passes only when both hold: the shipped theme has a colour for its id, and the
  // definition lists that id among its named slots. The colour itself is compared separately
  // below.
  auto known = [&](const KRThemeLib::ThemeColor& slot) {
    Color ignored;
    return shippedTheme->_colors.TryGetValue(slot._id, ignored) &&
           std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == slot._id; });
  };
  int graphics = 0;
  for (auto* themed : KRCommonLib::SceneUtils::FindAllComponents<KRThemeLib::ThemedGraphic>()) {
    ++graphics;
    EXPECT_TRUE(known(themed->_color)) << themed->sceneObject().name() << " slot " << themed->_color._id;
    ASSERT_NE(themed->Target(), nullptr) << themed->sceneObject().name();
    // LoadHeadsetScene has already applied the shipped theme, so the target must carry exactly the
    // colour the theme gives for the slot.
    EXPECT_EQ(themed->Target()->color, shippedTheme->Color(themed->_color)) << themed->sceneObject().name();
  }
  // With no themed graphic found, the loop above would pass without checking anything.
  EXPECT_GT(graphics, 0);
  // A themed text carries its colour itself, so it is compared directly and not through a target.
  for (auto* text : KRCommonLib::SceneUtils::FindAllComponents<KRThemeLib::TText>()) {
    EXPECT_TRUE(known(text->_textColor)) << text->sceneObject().name() << " slot " << text->_textColor._id;
    EXPECT_EQ(text->color, shippedTheme->Color(text->_textColor)) << text->sceneObject().name();
  }
}

TEST_F(HeadsetTheme, AnotherThemeColoursTilesMadeAfterItAndThePanelsOnceApplied) {
  // The theme assets as the app's main scene holds them.
  auto& referencer = harness.scene().CreateObject("Theme").AddComponent<KestrionCommons::Theming::CommonsAssetReferencer>();
  auto meta = engine::Assets::Current().Load<ThemeMeta>("theme/meta");
  ASSERT_NE(meta, nullptr);
  referencer._references.push_back(meta);
  LoadHeadsetScene("lobby.scene.json");
  LoadHeadsetScene("menu.scene.json");
  const std::string error = "Lobby/LoginRegister/Email/Error";
  const Color surface{0.118f, 0.137f, 0.184f, 1}, card{0.161f, 0.184f, 0.243f, 1}, errorText{1, 0.45f, 0.42f, 1};
  // These starting colours are checked first, so that the changes seen further down can only come
  // from the new theme.
  ASSERT_EQ(ColourOf("Lobby"), surface) << "the shipped theme keeps the lobby's colours";
  ASSERT_EQ(ColourOf(error), errorText);
  ASSERT_EQ(ColourOf("MenuTemplates/Tile"), card);

  const auto sunrise = Sunrise();
  ASSERT_NE(sunrise, nullptr);
  // Only the theme held by the meta asset changes here. Tiles made from now on take their colours
  // from it, while widgets already in the scene wait for ThemeAllScenes.
  meta->_theme = sunrise;
  ui.Find<OrvoVRPlayer::UI::UIController>("MenuController")->CreateCategoryVideoGallery();
  const auto tiles = ui.Find("Menu/Main/Categories/Grid")->transform().children();
  // An empty grid would let the loop below pass without looking at a tile.
  ASSERT_FALSE(tiles.empty());
  for (engine::SceneObject* tile : tiles) {
    EXPECT_EQ(tile->GetComponent<engine::Image>()->color, (Color{1, 0.98f, 0.95f, 1})) << "the card, with the slot's own alpha";
    EXPECT_EQ(tile->transform().Find("Selected")->sceneObject().GetComponent<engine::Image>()->color, (Color{0, 0, 0, 1}))
        << "the primary slot the theme lacks";
  }
  // Only the new tiles: the panels keep the shipped theme's colours until the theme is applied.
  EXPECT_EQ(ColourOf("MenuTemplates/Tile"), card);
  EXPECT_EQ(ColourOf("Lobby"), surface);

  // This recolours what is already loaded. The tile template goes from the shipped card colour to
  // the new one, and the lobby panel from its surface colour to opaque black.
  meta->ThemeAllScenes();
  EXPECT_EQ(ColourOf("MenuTemplates/Tile"), (Color{1, 0.98f, 0.95f, 1}));
  EXPECT_EQ(ColourOf("Lobby"), (Color{0, 0, 0, 1}));
  EXPECT_EQ(ColourOf(error), (Color{0, 0, 0, 1})) << "a styled text's slot the theme lacks";
}

}  // namespace
