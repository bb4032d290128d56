/*
 * Runs the asset registry against real files in a test data folder. The fixture registers two
 * settings types, points the registry at the folder and fills it with pictures, text, a font, a
 * material and themes that refer to one another by name without extension. The tests then load by
 * name and type, checking shared instances, followed references, listing order and the error
 * texts. The error cases write one more file first and expect a null result with nothing left
 * registered.
 */
#include "engine/data/assets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/type_registry.h"
#include "testing/engine_harness.h"

namespace {

// Covers three kinds of field: a plain value, a plain asset and another settings asset.
// enabledCalls is not declared in Fields, so only OnEnable changes it.
class Theme : public engine::SettingsAsset {
 public:
  engine::Color primary;
  std::shared_ptr<engine::Sprite> logo;
  std::shared_ptr<Theme> base;
  int enabledCalls = 0;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("primary", primary);
    v.Field("logo", logo);
    v.Field("base", base);
  }

 protected:
  void OnEnable() override { ++enabledCalls; }
};

// Adds no fields; it exists so that a load or search by Theme can meet a derived type.
class DarkTheme : public Theme {};

class AssetsTest : public ::testing::Test {
 protected:
  AssetsTest() : root_(harness_.dataFolder() / "assets"), assets_(engine::Assets::Current()) {
    auto& registry = engine::TypeRegistry::Current();
    registry.RegisterSettingsAsset<Theme>("Theme");
    registry.RegisterSettingsAsset<DarkTheme>("DarkTheme");
    assets_.SetRoot(root_);
    // The sizes tell the pictures apart later: logo is 2 by 3, a is 1 by 1.
    Write("sprites/logo.png", engine::Texture(2, 3).EncodeToPNG());
    Write("sprites/a.png", engine::Texture(1, 1).EncodeToPNG());
    // Has a picture's extension but bytes that do not decode, so it is found by a listing and then
    // fails to load.
    Write("sprites/b.jpg", "not a picture");
    Write("sprites/notes.txt", "ignored by sprite listings");
    Write("words.json", R"({"commonWords": ["apple"]})");
    Write("fonts/Roboto.ttf", "font bytes");
    Write("materials/sphere.material.json",
          R"({"shader": "Skybox/360", "keywords": ["STEREO_NONE"], "floats": {"Stereo Mode": 1}, "mainTexture": "sprites/logo"})");
    // Shares the name "fonts/Roboto" with the .ttf file; the type asked for decides which of the
    // two is meant.
    Write("fonts/Roboto.font.json", R"({"font": "fonts/Roboto", "material": "materials/sphere"})");
    Write("themes/light.asset.json", R"({"type": "Theme", "fields": {"primary": [1, 0, 0, 1], "logo": "sprites/logo"}})");
    // Sets only base, so loading this one file by name also brings in themes/light and, through
    // it, the logo.
    Write("themes/dark.asset.json", R"({"type": "DarkTheme", "fields": {"base": "themes/light"}})");
  }

  // Creates missing folders and replaces a file of the same name. Binary mode keeps the PNG bytes
  // unchanged, and the temporary stream closes at the end of the statement, so the file is
  // complete before a load reads it.
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path file = root_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // Must stay declared before root_, whose initializer asks it for the data folder.
  testing_support::EngineHarness harness_;
  std::filesystem::path root_;
  engine::Assets& assets_;
};

TEST_F(AssetsTest, LoadsEachKindOnceByName) {
  auto logo = assets_.Load<engine::Sprite>("sprites/logo");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->texture()->width(), 2);
  EXPECT_EQ(logo->texture()->height(), 3);
  // Compares pointers: a second load must give the same object, not an equal one.
  EXPECT_EQ(assets_.Load<engine::Sprite>("sprites/logo"), logo) << "loaded once";

  auto words = assets_.Load<engine::TextAsset>("words");
  ASSERT_TRUE(words);
  EXPECT_EQ(words->text(), R"({"commonWords": ["apple"]})");

  auto material = assets_.Load<engine::Material>("materials/sphere");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shader(), "Skybox/360");
  EXPECT_TRUE(material->IsKeywordEnabled("STEREO_NONE"));
  EXPECT_EQ(material->GetFloat("Stereo Mode"), 1.0f);
  // The material reaches the texture through the sprite's name, and must share it instead of
  // decoding the file again.
  EXPECT_EQ(material->mainTexture(), logo->texture());

  auto styled = assets_.Load<engine::StyledFont>("fonts/Roboto");
  ASSERT_TRUE(styled);
  EXPECT_EQ(styled->font()->name(), "Roboto");
  EXPECT_EQ(styled->material(), material);
}

TEST_F(AssetsTest, SettingsAssetsReadTheirFieldsAndAnswerByType) {
  auto dark = assets_.Load<Theme>("themes/dark");
  ASSERT_TRUE(dark);
  // The file's "type" picks the class that is built; the type asked for only has to be a base of
  // it.
  EXPECT_NE(dynamic_cast<DarkTheme*>(dark.get()), nullptr);
  ASSERT_TRUE(dark->base);
  EXPECT_EQ(dark->base->primary, engine::Color::red());
  EXPECT_EQ(dark->base->logo, assets_.Load<engine::Sprite>("sprites/logo"));
  EXPECT_EQ(dark->enabledCalls, 1);
  EXPECT_EQ(dark->name(), "dark");

  // Only dark was asked for by name. light is the second theme, and comes first because it was
  // loaded to fill dark's base field.
  auto themes = assets_.FindObjectsOfType<Theme>();
  ASSERT_EQ(themes.size(), 2u) << "a derived class counts as its base";
  EXPECT_EQ(themes[0].get(), dark->base.get()) << "in load order";
  EXPECT_EQ(assets_.FindObjectsOfType<DarkTheme>().size(), 1u);
  // A material file is on disk, but this test never loads it: the search covers loaded assets
  // only.
  EXPECT_TRUE(assets_.FindObjectsOfType<engine::Material>().empty());
}

TEST_F(AssetsTest, LoadAllListsAFolderInNameOrder) {
  std::string error;
  auto sprites = assets_.LoadAll<engine::Sprite>("sprites");
  // b.jpg does not decode and is left out (logged); notes.txt is no picture.
  ASSERT_EQ(sprites.size(), 2u);
  // Widths 1 then 2 mean a.png came before logo.png, although the fixture wrote logo.png first.
  EXPECT_EQ(sprites[0]->texture()->width(), 1);
  EXPECT_EQ(sprites[1]->texture()->width(), 2);
  EXPECT_TRUE(harness_.Log().Contains("asset \"sprites/b\": b.jpg:")) << harness_.Log().Joined();
}

// One failing load: the file to write, its content, and a part of the error text expected.
struct BadAsset {
  const char* file;
  const char* content;
  const char* message;
};
// GoogleTest finds this by argument lookup and prints the case readably when it fails.
void PrintTo(const BadAsset& c, std::ostream* os) { *os << c.file << " " << c.content; }

class AssetErrors : public AssetsTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(AssetErrors, SayWhichAssetAndWhy) {
  // The load below always asks for "bad", so the case that writes other.asset.json tests a missing
  // file.
  Write(GetParam().file, GetParam().content);
  std::string error;
  EXPECT_EQ(assets_.Load<Theme>("bad", &error), nullptr);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_TRUE(assets_.FindObjectsOfType<Theme>().empty()) << "nothing half-loaded stays";
}

// The cases go from a missing file through broken JSON, an unknown type and a wrong value to
// failing references. In the last one the message names sprites/missing, the asset that failed,
// and not the theme that refers to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetErrors,
    ::testing::Values(BadAsset{"other.asset.json", "{}", "asset \"bad\" (Theme): no file bad.asset.json in the asset folder"},
                      BadAsset{"bad.asset.json", "{\"type\": ", "bad.asset.json is not valid JSON"},
                      BadAsset{"bad.asset.json", R"({"type": "Nope"})", "unknown settings asset type \"Nope\""},
                      BadAsset{"bad.asset.json", R"({"type": "Theme", "fields": {"primary": 3}})", "bad.asset.json, field primary: expected a colour"},
                      BadAsset{"bad.asset.json", R"({"type": "Theme", "fields": {"base": "bad"}})", "refers to itself"},
                      BadAsset{"bad.asset.json", R"({"type": "Theme", "fields": {"logo": "sprites/missing"}})",
                               "asset \"sprites/missing\" (Sprite): no file sprites/missing.png, .jpg or .jpeg"}));

TEST_F(AssetsTest, NamesStayInsideTheAssetFolder) {
  std::string error;
  EXPECT_EQ(assets_.Load<engine::TextAsset>("../secrets", &error), nullptr);
  // Checking the text matters: a null result alone could also mean that the file does not exist.
  EXPECT_NE(error.find("is not a path inside the asset folder"), std::string::npos) << error;
}

}  // namespace
