// The phone's content list and the shared theme referencer, both real: every item a list makes at
// run time takes the current theme, and nothing else does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/assets.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "phone/app/phone_app.h"
#include "phone/framework/content_ui.h"
#include "playback/ui_kit/theme_meta.h"
#include "playback/ui_kit/theme_types.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using engine::Color;
using namespace OrvoMobilePlayer::UI;

class ListTheming : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterThemeTypes(engine::TypeRegistry::Current());
    RegisterPhoneTypes(engine::TypeRegistry::Current());
    const auto root = harness_.dataFolder() / "assets";
    engine::Assets::Current().SetRoot(root);
    std::filesystem::create_directories(root / "themes");
    std::ofstream(root / "themes/product.asset.json") << R"({"type": "Theme", "fields": {
      "_colors": {"_items": [{"_key": 2, "_value": [0, 1, 0, 1]}, {"_key": 3, "_value": [0, 0, 1, 1]}]}}})";
    std::ofstream(root / "themes/meta.asset.json") << R"({"type": "ThemeMeta", "fields": {"_theme": "themes/product"}})";
    // Loaded before the list's scene, so the scene-wide theming has nothing of it to theme.
    ASSERT_NE(engine::Assets::Current().Load<KRThemeLib::ThemeMeta>("themes/meta"), nullptr);
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Assets", "components": [{"type": "CommonsAssetReferencer"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "List", "components": [{"type": "RectTransform"},
          {"type": "ContentUI", "fields": {"ContentTemplate": "Templates/Tile", "Parent": "Canvas/List"}}]},
        {"name": "Loose", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "ThemedGraphic", "fields": {"_color": {"_id": 3}}}]}]},
      {"name": "Templates", "active": false, "children": [
        {"name": "Tile", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "ThemedGraphic", "fields": {"_color": {"_id": 3}}},
          {"type": "MobileCategoryButton", "fields": {"Title": "Templates/Tile/Title:Text"}}], "children": [
          {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"},
            {"type": "ThemedGraphic", "fields": {"_color": {"_id": 2}}}]}]}]}]})"));
    ui_.Frame();
  }
  Color ColourOf(const std::string& path) { return ui_.Find<engine::Graphic>(path)->color; }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_{harness_, {1080, 1920}};
};

TEST_F(ListTheming, ItemsMadeByAListTakeTheThemeAsTheyAppear) {
  ASSERT_EQ(ColourOf("Templates/Tile"), Color::white());
  auto* list = ui_.Find<ContentUI>("Canvas/List");
  auto first = std::make_shared<Category>();
  first->title = "Ocean";
  auto second = std::make_shared<Category>();
  second->title = "Nature";
  list->Initialize({first, second});

  for (const char* item : {"Canvas/List/Content_0", "Canvas/List/Content_1"}) {
    EXPECT_EQ(ColourOf(item), (Color{0, 0, 1, 1})) << item;
    EXPECT_EQ(ColourOf(std::string(item) + "/Title"), (Color{0, 1, 0, 1})) << item;
  }
  // Only the announced items: the template and a widget outside the list keep their own colour.
  EXPECT_EQ(ColourOf("Templates/Tile"), Color::white());
  EXPECT_EQ(ColourOf("Canvas/Loose"), Color::white());

  // A list built again themes its new items too.
  list->Initialize({second});
  ui_.Frame();
  EXPECT_EQ(ColourOf("Canvas/List/Content_0"), (Color{0, 0, 1, 1}));
}

}  // namespace
