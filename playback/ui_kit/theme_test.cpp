/*
 * Checks the theme library end to end: theme assets are written as JSON, loaded through the asset
 * store and applied to widgets built from scene text. The fixture prepares the assets but neither
 * loads the meta asset nor builds the scene, so each test picks its own order. Several load the
 * widgets first and then the meta asset, whose loading themes what is already there. Others reach
 * the widgets through a change of scene, an announced list item, a direct ApplyTheme call or the
 * typed cast. The expected colours follow from the base theme and its one override.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/core/scene.h"
#include "engine/services/texture.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "playback/ui_kit/theme_asset_referencer.h"
#include "playback/ui_kit/theme_assets.h"
#include "playback/ui_kit/theme_meta.h"
#include "playback/ui_kit/theme_types.h"
#include "playback/ui_kit/theme_widgets.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using engine::Color;
using namespace KRThemeLib;

// A base theme (colours 1 red at half alpha, 2 green, 3 blue; sprite 1; plain font 1; styled font 1),
// an override of colour 2 to white on top of it, and the meta asset that holds the override.
class ThemeLibrary : public ::testing::Test {
 protected:
  // The types are registered before any JSON is read, because scenes and assets name them by
  // string. Sprites and fonts enter the store under the same paths that the theme files use, so a
  // slot holding "sprites/one" yields the very object kept in one_ and tests can compare pointers.
  ThemeLibrary() : ui_(harness_, {1000, 1000}) {
    RegisterThemeTypes(engine::TypeRegistry::Current());
    root_ = harness_.dataFolder() / "assets";
    auto& assets = engine::Assets::Current();
    assets.SetRoot(root_);
    one_ = engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1));
    two_ = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
    plain_ = std::make_shared<engine::Font>("fonts/plain", "plain.ttf");
    material_ = std::make_shared<engine::Material>("materials/styled", "text");
    styled_ = std::make_shared<engine::StyledFont>("fonts/styled", plain_, material_);
    assets.Add<engine::Sprite>("sprites/one", one_);
    assets.Add<engine::Sprite>("sprites/two", two_);
    assets.Add<engine::Font>("fonts/plain", plain_);
    assets.Add<engine::StyledFont>("fonts/styled", styled_);
    // A styled font is not listed in the theme directly: the theme's entry leads to this item, and
    // the item leads to the font. It names no material of its own.
    Write("themes/rich", R"({"type": "ThemeRichFontItem", "fields": {"_font": "fonts/styled"}})");
    Write("themes/base", R"({"type": "Theme", "fields": {
      "_colors": {"_items": [{"_key": 1, "_value": [1, 0, 0, 0.5]}, {"_key": 2, "_value": [0, 1, 0, 1]}, {"_key": 3, "_value": [0, 0, 1, 1]}]},
      "_sprites": {"_items": [{"_key": 1, "_value": "sprites/one"}]},
      "_fonts": {"_items": [{"_key": 1, "_value": "fonts/plain"}]},
      "_richFonts": {"_items": [{"_key": 1, "_value": "themes/rich"}]}}})");
    // Only colour 2 is listed here. Colours 1 and 3, the sprite and both fonts have to be found
    // through _baseTheme.
    Write("themes/override", R"({"type": "OverrideTheme", "fields": {"_baseTheme": "themes/base",
      "_colors": {"_items": [{"_key": 2, "_value": [1, 1, 1, 1]}]}}})");
    // The file is only written here, not loaded, so there is no current theme until a test calls
    // LoadMeta.
    Write("themes/meta", R"({"type": "ThemeMeta", "fields": {"_theme": "themes/override"}})");
  }

  // Maps an asset name to its file, so "themes/base" becomes themes/base.asset.json under the
  // root. The folders come first because an ofstream does not create them. The stream is a
  // temporary that closes at the end of its statement, so the text is complete before a Load can
  // follow.
  void Write(const std::string& name, const std::string& json) {
    std::filesystem::path file = root_ / (name + ".asset.json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }
  // The returned pointer owns nothing: it stays valid only while something else, such as the asset
  // store, holds the meta asset.
  ThemeMeta* LoadMeta() { return engine::Assets::Current().Load<ThemeMeta>("themes/meta").get(); }
  // The file declares the type OverrideTheme but is requested as Theme, so tests use it through
  // the same interface as a plain theme.
  std::shared_ptr<Theme> Override() { return engine::Assets::Current().Load<Theme>("themes/override"); }

  // Builds the slot that a widget's field would hold. With the default alpha of 1 even colour 1,
  // stored at half alpha, comes out opaque.
  static ThemeColor ColorSlot(int id, float alpha = 1) {
    ThemeColor slot;
    slot._id = id;
    slot._alpha = alpha;
    return slot;
  }

  // Returns void because ASSERT_TRUE leaves the function with a plain return; a failed load ends
  // this helper, not the test that called it. Some slots point at ids that neither theme has:
  // sprite 7 on Lost, colour 9 for the button's selected state and styled font 5 on Plain. The
  // switch starts off and drives both Mark and Caption.
  void LoadWidgets() {
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Graphic", "components": [{"type": "Image"}, {"type": "ThemedGraphic", "fields": {"_color": {"_id": 1}}}]},
        {"name": "Picture", "components": [{"type": "Image", "fields": {"sprite": "sprites/two"}}, {"type": "ThemedImage", "fields": {"_sprite": {"_id": 1}}}]},
        {"name": "Lost", "components": [{"type": "Image", "fields": {"sprite": "sprites/two"}}, {"type": "ThemedImage", "fields": {"_sprite": {"_id": 7}}}]},
        {"name": "Outlined", "components": [{"type": "Image"}, {"type": "Outline"}, {"type": "ThemedOutline", "fields": {"_color": {"_id": 2, "_alpha": 0.25}}}]},
        {"name": "Button", "components": [{"type": "Image"}, {"type": "Button", "fields": {"colors": {"colorMultiplier": 2, "fadeDuration": 0.3}}},
          {"type": "ThemedSelectable", "fields": {"_normal": {"_id": 1}, "_highlight": {"_id": 2}, "_pressed": {"_id": 3},
            "_selected": {"_id": 9}, "_disabled": {"_id": 1, "_alpha": 0.5}}}]},
        {"name": "Label", "components": [{"type": "Text"}, {"type": "ThemedText", "fields": {"_color": {"_id": 3}, "_font": {"_id": 1}}}]},
        {"name": "Switch", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle", "fields": {"isOn": false}}], "children": [
          {"name": "Mark", "components": [{"type": "Image"}, {"type": "ThemedToggleImage", "fields": {"_color": {"_id": 1}, "_onColor": {"_id": 2},
            "_toggle": "Canvas/Switch", "_offSprite": "sprites/one", "_onSprite": "sprites/two"}}]}]},
        {"name": "Caption", "components": [{"type": "TText", "fields": {"color": [0.3, 0.3, 0.3, 1], "_textColor": {"_id": 3},
          "_textOnColor": {"_id": 2}, "_toggle": "Canvas/Switch", "_font": {"_id": 1}}}]},
        {"name": "Plain", "components": [{"type": "TText", "fields": {"_textColor": {"_id": 1}, "_font": {"_id": 5}}}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Image"}, {"type": "ThemedGraphic", "fields": {"_color": {"_id": 2}}}]}]}]})"));
    ui_.Frame();
  }
  // Takes the full path from the scene's root object, such as "Canvas/Switch/Mark", and prints it
  // when the lookup fails, since one test makes many lookups.
  template <class T> T& Get(const std::string& path) {
    T* found = ui_.Find<T>(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  // The harness must stay declared before the driver: members are built in this order and ui_ is
  // constructed from harness_. Destruction runs the other way, so the driver goes first.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
  std::filesystem::path root_;
  std::shared_ptr<engine::Sprite> one_, two_;
  std::shared_ptr<engine::Font> plain_;
  std::shared_ptr<engine::Material> material_;
  std::shared_ptr<engine::StyledFont> styled_;
};

// Resolves slots on the theme objects themselves, with no widgets or meta asset involved.
TEST_F(ThemeLibrary, ColourSlotsTakeTheirOwnAlphaAndOverridesFallBackToTheBase) {
  auto theme = Override();
  ASSERT_NE(theme, nullptr);
  struct Case {
    int id;
    float alpha;
    Color expected;
  };
  const Case cases[] = {
      {1, 1, {1, 0, 0, 1}},      // from the base, its half alpha replaced
      {2, 1, {1, 1, 1, 1}},      // the override wins over the base's green
      {3, 0, {0, 0, 1, 0}},      // alpha 0 makes any colour transparent
      {9, 1, {0, 0, 0, 1}},      // missing: opaque black
      {9, 0.5f, {0, 0, 0, 0.5f}},
  };
  for (const Case& c : cases) EXPECT_EQ(theme->Color(ColorSlot(c.id, c.alpha)), c.expected) << c.id;

  auto base = engine::Assets::Current().Load<Theme>("themes/base");
  // The base still answers with its own green, so the override shadows colour 2 without changing
  // the base. The braced colours stand in parentheses because the preprocessor would otherwise
  // split the macro's arguments at their commas.
  EXPECT_EQ(base->Color(ColorSlot(2)), (Color{0, 1, 0, 1}));
  Color found;
  // A miss returns false but still writes the result: black with the slot's alpha, here 0.5. A
  // caller that ignores the return value therefore gets a defined colour.
  EXPECT_FALSE(ColorSlot(9, 0.5f).TryGetFrom(found, {&base->_colors, &theme->_colors}));
  EXPECT_EQ(found, (Color{0, 0, 0, 0.5f}));
  // Lists are searched in the order given. Both hold colour 2, and white wins over green because
  // the override's list stands first.
  EXPECT_TRUE(ColorSlot(2).TryGetFrom(found, {&theme->_colors, &base->_colors}));
  EXPECT_EQ(found, (Color{1, 1, 1, 1}));

  ThemeSprite sprite;
  sprite._id = 1;
  EXPECT_EQ(theme->Sprite(sprite), one_);
  // Neither theme has a sprite 2. Unlike a colour, a missing sprite has no substitute and comes
  // back null.
  sprite._id = 2;
  EXPECT_EQ(theme->Sprite(sprite), nullptr);
  ThemeRichFont rich;
  rich._id = 1;
  ASSERT_NE(theme->RichFont(rich), nullptr);
  EXPECT_EQ(theme->RichFont(rich)->Material(), material_) << "the font's own material when the item has none";
}

// Compares the widgets before and after the meta asset is loaded, with one object for each kind of
// slot.
TEST_F(ThemeLibrary, LoadingTheMetaThemesEveryWidgetOfEveryScene) {
  LoadWidgets();
  EXPECT_EQ(Get<engine::StyledText>("Canvas/Caption").color, (Color{0.3f, 0.3f, 0.3f, 1})) << "unthemed keeps its scene colour";
  // No theming call follows this load, so the values checked below come from the loading alone.
  ASSERT_NE(LoadMeta(), nullptr);

  EXPECT_EQ(Get<engine::Image>("Canvas/Graphic").color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(Get<engine::Image>("Canvas/Picture").sprite, one_);
  EXPECT_EQ(Get<engine::Image>("Canvas/Lost").sprite, nullptr) << "a missing sprite slot leaves no sprite";
  // The white is the override's colour 2 and the 0.25 is the alpha of the widget's own slot.
  EXPECT_EQ(Get<engine::Outline>("Canvas/Outlined").effectColor, (Color{1, 1, 1, 0.25f}));
  EXPECT_EQ(Get<engine::Text>("Canvas/Label").color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(Get<engine::Text>("Canvas/Label").font, plain_);
  EXPECT_EQ(Get<engine::Image>("Canvas/Hidden").color, (Color{1, 1, 1, 1})) << "inactive widgets are themed too";

  // The switch is off, so the caption shows its text colour, blue from slot 3, and not the
  // on-colour from slot 2. Font and material arrive together through the styled font item.
  auto& caption = Get<engine::StyledText>("Canvas/Caption");
  EXPECT_EQ(caption.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(caption.font, styled_);
  EXPECT_EQ(caption.fontMaterial, material_);
  // Slot 5 has no item, so the font stays as the scene left it, while the colour from slot 1 is
  // applied all the same.
  auto& plain = Get<engine::StyledText>("Canvas/Plain");
  EXPECT_EQ(plain.font, nullptr) << "a missing styled-font slot keeps font and material";
  EXPECT_EQ(plain.color, (Color{1, 0, 0, 1}));
}

// A theme supplies the five state colours but no multiplier or fade, so those have to be carried
// over from the block already on the button: 2 and 0.3 in the scene. The button is themed twice,
// once by the load and once by ThemeAllScenes, and must not lose them on either pass.
TEST_F(ThemeLibrary, SelectablesKeepMultiplierAndFade) {
  LoadWidgets();
  ThemeMeta* meta = LoadMeta();
  meta->ThemeAllScenes();
  const engine::ColorBlock& block = Get<engine::Button>("Canvas/Button").colors();
  EXPECT_EQ(block.normalColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(block.highlightedColor, (Color{1, 1, 1, 1}));
  EXPECT_EQ(block.pressedColor, (Color{0, 0, 1, 1}));
  // Slot 9 exists in neither theme, which gives opaque black rather than the button's earlier
  // selected colour.
  EXPECT_EQ(block.selectedColor, (Color{0, 0, 0, 1}));
  EXPECT_EQ(block.disabledColor, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(block.colorMultiplier, 2);
  EXPECT_FLOAT_EQ(block.fadeDuration, 0.3f);
}

// The two toggle-driven widgets hook their toggle at different moments: the caption when it
// awakes, the toggle image when a theme is first applied. Counting the listeners before and after
// the load tells these apart.
TEST_F(ThemeLibrary, ToggleWidgetsFollowTheirToggleWithOneListenerEach) {
  LoadWidgets();
  auto& toggle = Get<engine::Toggle>("Canvas/Switch");
  const int before = toggle.onValueChanged.GetListenerCount();  // the caption hooked it at creation
  ThemeMeta* meta = LoadMeta();
  auto& mark = Get<engine::Image>("Canvas/Switch/Mark");
  auto& caption = Get<engine::StyledText>("Canvas/Caption");
  EXPECT_EQ(mark.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(mark.sprite, one_);

  // No theme is applied here. The listeners repaint from the colours that the widgets stored when
  // they were last themed.
  toggle.SetIsOn(true);
  EXPECT_EQ(mark.color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(mark.sprite, two_);
  EXPECT_EQ(caption.color, (Color{1, 1, 1, 1}));

  const int themed = toggle.onValueChanged.GetListenerCount();
  EXPECT_EQ(themed, before + 1) << "the toggle image adds its listener once";
  // Two more passes must neither add listeners nor fall back to the off look: ApplyTheme reads the
  // toggle's present state before it colours the image.
  meta->ThemeAllScenes();
  meta->ThemeAllScenes();
  EXPECT_EQ(toggle.onValueChanged.GetListenerCount(), themed);
  EXPECT_EQ(mark.color, (Color{1, 1, 1, 1})) << "reapplied while on";

  toggle.SetIsOn(false);
  EXPECT_EQ(mark.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(mark.sprite, one_);
  EXPECT_EQ(caption.color, (Color{0, 0, 1, 1}));
}

// Tells three reaches apart: ThemeAllScenes covers both loaded scenes, ReapplyThemeToAll the
// active one, and ReapplyThemeToSelf the widget's own object with what lies below it.
TEST_F(ThemeLibrary, ReapplyingToAllThemesTheActiveSceneOnly) {
  LoadWidgets();
  ThemeMeta* meta = LoadMeta();
  // This scene is loaded but not made active, which is what separates the first reach from the
  // second.
  engine::Scene& other = engine::SceneManager::CreateScene("Other");
  auto& away = other.CreateObject("Away");
  auto& awayImage = away.AddComponent<engine::Image>();
  away.AddComponent<ThemedGraphic>()._color._id = 3;
  meta->ThemeAllScenes();
  EXPECT_EQ(awayImage.color, (Color{0, 0, 1, 1}));

  // Grey serves as a marker: neither theme contains it, so a widget that is still grey was not
  // themed again.
  awayImage.color = Color::gray();
  auto& graphic = Get<engine::Image>("Canvas/Graphic");
  auto& label = Get<engine::Text>("Canvas/Label");
  graphic.color = label.color = Color::gray();
  Get<ThemedGraphic>("Canvas/Graphic").ReapplyThemeToSelf();
  EXPECT_EQ(graphic.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(label.color, Color::gray()) << "to itself: its own object tree only";

  Get<ThemedGraphic>("Canvas/Graphic").ReapplyThemeToAll();
  EXPECT_EQ(label.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(awayImage.color, Color::gray()) << "not the other loaded scene";
}

// The meta asset is loaded before the widgets exist, so they can get their colours only from the
// reaction to a scene change.
TEST_F(ThemeLibrary, AnActiveSceneChangeThemesTheNewScene) {
  ASSERT_NE(LoadMeta(), nullptr);
  // The builder runs when the scene is loaded by name, which puts the tile in place as part of the
  // load.
  engine::SceneManager::RegisterBuilder("Gallery", [](engine::Scene& scene) {
    auto& tile = scene.CreateObject("Tile");
    tile.AddComponent<engine::Image>();
    tile.AddComponent<ThemedGraphic>()._color._id = 2;
  });
  engine::SceneManager::LoadScene("Gallery");
  harness_.Step();
  auto* tile = engine::FindObjectOfType<ThemedGraphic>();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetComponent<engine::Image>()->color, (Color{1, 1, 1, 1}));

  // The second way to change scenes: this one is filled by hand and then made active, without
  // LoadScene. Slot 3 gives blue, which differs from an image's default white.
  engine::Scene& later = engine::SceneManager::CreateScene("Later");
  auto& late = later.CreateObject("Late");
  auto& image = late.AddComponent<engine::Image>();
  late.AddComponent<ThemedGraphic>()._color._id = 3;
  engine::SceneManager::SetActiveScene(later);
  harness_.Step();
  EXPECT_EQ(image.color, (Color{0, 0, 1, 1}));
}

// Objects created after the meta asset was loaded get no theme by themselves. The referencer has
// to be told about each new item, and then themes that item's tree and nothing else.
TEST_F(ThemeLibrary, AnAnnouncedListItemIsThemedByItself) {
  LoadWidgets();
  LoadMeta();
  auto& referencer = harness_.scene().CreateObject("Assets").AddComponent<KestrionCommons::Theming::CommonsAssetReferencer>();
  // Widgets of both families (a themed component, a themed text element) and a hidden part, as a tile has.
  struct Item {
    engine::Image* icon;
    engine::Image* badge;
    TText* caption;
  };
  // Builds a root with a caption, a child icon and an inactive badge below the icon. Slot 1 makes
  // the caption red and slot 3 the icon blue, so both show whether theming reached them.
  auto makeItem = [this](const char* name) {
    auto& item = harness_.scene().CreateObject(name);
    auto& caption = item.AddComponent<TText>();
    caption._textColor._id = 1;
    auto& child = item.CreateChild("Icon");
    auto& icon = child.AddComponent<engine::Image>();
    child.AddComponent<ThemedGraphic>()._color._id = 3;
    auto& hidden = child.CreateChild("Badge");
    hidden.SetActive(false);
    auto& badge = hidden.AddComponent<engine::Image>();
    hidden.AddComponent<ThemedGraphic>()._color._id = 2;
    // The pointers refer to components owned by the scene and hold only as long as the item's
    // objects exist.
    return Item{&icon, &badge, &caption};
  };
  // Created first and never announced, so it is present during both announcements and would show
  // it if theming spread beyond the announced item.
  const Item quiet = makeItem("Other");
  for (const char* name : {"Item", "Second"}) {
    SCOPED_TRACE(name);
    const Item announced = makeItem(name);
    // The root is looked up by name, so the items need different names; a second object called
    // "Item" would make the lookup ambiguous.
    referencer.OnContentInstantiated(ui_.Find(name));
    EXPECT_EQ(announced.icon->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(announced.badge->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(announced.caption->color, (Color{1, 0, 0, 1}));
  }
  EXPECT_EQ(quiet.icon->color, Color::white());
  EXPECT_EQ(quiet.badge->color, Color::white());
}

// Applies override, override, base, override in turn. The repeat covers the case where the colours
// are equal and the button is left alone; the later steps show that a real change still gets
// through. Colour 2 goes white, white, green, white, while colour 1 stays red because the override
// takes it from the base.
TEST_F(ThemeLibrary, ASelectableThemedAgainTakesEachNewTheme) {
  LoadWidgets();
  ThemeMeta* meta = LoadMeta();
  auto& button = Get<engine::Button>("Canvas/Button");
  for (const char* theme : {"themes/override", "themes/override", "themes/base", "themes/override"}) {
    SCOPED_TRACE(theme);
    meta->_theme = engine::Assets::Current().Load<Theme>(theme);
    // Themes the button's own object tree with whatever theme the meta asset holds at this moment.
    ThemeMeta::ApplyTheme(&button.sceneObject());
    const bool overridden = std::string(theme) == "themes/override";
    EXPECT_EQ(button.colors().highlightedColor, overridden ? (Color{1, 1, 1, 1}) : (Color{0, 1, 0, 1}));
    EXPECT_EQ(button.colors().normalColor, (Color{1, 0, 0, 1}));
  }
}

// Ignores the theme's content and counts the calls, so `applied` shows whether the cast reached
// the widget.
class ProductWidget : public IThemedT<KestrionCommons::Theming::OrvoCommonsTheme> {
 public:
  int applied = 0;
  void ApplyTheme(const KestrionCommons::Theming::OrvoCommonsTheme&) override { ++applied; }
};

// An OverrideTheme is a Theme but not the kind the widget expects, so the cast returns false
// without calling it. The product theme matches, which makes one application out of two attempts.
TEST_F(ThemeLibrary, ThemeCastAppliesOnlyTheExpectedKindOfTheme) {
  Write("themes/product", R"({"type": "OrvoCommonsTheme", "fields": {"CompanyName": "Orvo", "_colors": {"_items": []}}})");
  ProductWidget widget;
  EXPECT_FALSE(IThemedExtensions::ThemeCast(widget, *Override()));
  auto product = engine::Assets::Current().Load<Theme>("themes/product");
  ASSERT_NE(product, nullptr);
  EXPECT_TRUE(IThemedExtensions::ThemeCast(widget, *product));
  EXPECT_EQ(widget.applied, 1);
}

// The slot lists are read through static calls that depend on a loaded definition. Before that
// they are empty and the log says why.
TEST_F(ThemeLibrary, DefinitionListsItsSlotsOnceLoaded) {
  EXPECT_TRUE(ThemeDefinition::ColorSlots().empty());
  EXPECT_TRUE(harness_.Log().Contains("The instance of ThemeDefinition was not found"));
  Write("themes/definition", R"({"type": "ThemeDefinition", "fields": {"_colorSlots": [{"Id": 3, "Name": "Accent"}, {"Id": 1, "Name": "Base"}]}})");
  ASSERT_NE(engine::Assets::Current().Load<ThemeDefinition>("themes/definition"), nullptr);
  // The slots keep the order of the file, 3 before 1, and are not sorted by id.
  EXPECT_EQ(ThemeDefinition::ColorSlots(), (ThemeDefinition::SlotList{{3, "Accent"}, {1, "Base"}}));
  EXPECT_TRUE(ThemeDefinition::FontSlots().empty());
}

// The widgets are in place but no meta asset is. ApplyTheme must then log and leave them alone:
// slot 1 would have turned the graphic red.
TEST_F(ThemeLibrary, WithoutAMetaAssetNothingIsThemed) {
  LoadWidgets();
  ThemeMeta::ApplyTheme(nullptr);
  EXPECT_EQ(Get<engine::Image>("Canvas/Graphic").color, Color::white());
  EXPECT_TRUE(harness_.Log().Contains("The instance of ThemeMeta was not found"));
}

}  // namespace
