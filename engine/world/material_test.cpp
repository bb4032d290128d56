/*
 * Checks materials alone, then as assets shared by renderers, then as files that must be refused.
 * The renderer tests write real files into an asset folder and load them through Assets, so they
 * cover the path from JSON to the material a renderer draws with. Many checks compare pointers,
 * because the point is whether two holders have the same object or separate copies.
 */
#include "engine/world/material.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/assets.h"
#include "engine/data/fields_copy.h"
#include "engine/data/scene_file.h"
#include "engine/world/mesh_renderer.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// The stereo switch of the 360 spheres.
void SetStereo(Material& m, bool stereo) {
  // One keyword goes on and the other off, so exactly one remains whatever was set before, and the
  // float follows as 1 or 0.
  m.EnableKeyword(stereo ? "STEREO_TOP_BOTTOM" : "STEREO_NONE");
  m.DisableKeyword(stereo ? "STEREO_NONE" : "STEREO_TOP_BOTTOM");
  m.SetFloat("Stereo Mode", stereo ? 1 : 0);
}

TEST(MaterialTest, KeywordsAndPropertiesByNameAndCopiesOfThem) {
  Material sphere("sphere", "Skybox/360");
  SetStereo(sphere, true);
  EXPECT_TRUE(sphere.IsKeywordEnabled("STEREO_TOP_BOTTOM"));
  EXPECT_FALSE(sphere.IsKeywordEnabled("STEREO_NONE"));
  EXPECT_EQ(sphere.GetFloat("Stereo Mode"), 1);
  SetStereo(sphere, false);
  EXPECT_EQ(sphere.keywords(), std::set<std::string>{"STEREO_NONE"}) << "exactly one of the two";
  EXPECT_EQ(sphere.GetFloat("Stereo Mode"), 0);

  // Properties never set read as nothing, and are not there.
  EXPECT_EQ(sphere.GetFloat("_Glossiness"), 0);
  EXPECT_EQ(sphere.color(), Color::white());
  EXPECT_EQ(sphere.mainTexture(), nullptr);
  EXPECT_EQ(sphere.mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(sphere.mainTextureScale(), Vector2(1, 1));
  // This name was read with GetFloat above, so the check also shows that reading adds no entry.
  EXPECT_FALSE(sphere.HasProperty("_Glossiness"));
  // The stored value is 0, the same as the default, yet the property counts as set.
  EXPECT_TRUE(sphere.HasProperty("Stereo Mode"));

  auto picture = std::make_shared<Texture>(4, 2);
  sphere.SetMainTexture(picture);
  sphere.SetMainTextureOffset({0.5f, 0});
  sphere.SetColor("_TintColor", Color::red());
  EXPECT_EQ(sphere.GetTexture(Material::kMainTexture), picture) << "the main texture is \"_MainTex\"";
  EXPECT_EQ(sphere.GetTextureOffset("_MainTex"), Vector2(0.5f, 0));

  // Everything changed from here on is changed on the copy, and the original is then checked for
  // its old values.
  Material copy(sphere);
  copy.SetMainTextureOffset({-2, 0});
  SetStereo(copy, true);
  copy.SetColor("_TintColor", Color::blue());
  EXPECT_EQ(copy.mainTexture(), picture) << "a copy shares the picture";
  EXPECT_EQ(sphere.mainTextureOffset(), Vector2(0.5f, 0)) << "and owns everything else";
  EXPECT_TRUE(sphere.IsKeywordEnabled("STEREO_NONE"));
  EXPECT_EQ(sphere.GetColor("_TintColor"), Color::red());
}

// Gives each test an asset root holding a 2 by 2 picture and a material that uses it. The files
// are written in the constructor, before a test loads anything.
class RendererMaterialTest : public ::testing::Test {
 protected:
  RendererMaterialTest() {
    Assets::Current().SetRoot(root);
    Write("textures/placeholder.png", Texture(2, 2).EncodeToPNG());
    // The file is written with the ending ".material.json" but loaded as "materials/sphere",
    // without it.
    Write("materials/sphere.material.json", R"({"shader": "Skybox/360", "keywords": ["STEREO_NONE"], "floats": {"Stereo Mode": 0},
        "color": [1, 1, 1, 0.5], "mainTexture": "textures/placeholder", "mainTextureScale": [1, 0.5]})");
  }

  void Write(const std::string& name, const std::string& bytes) {
    // The asset subfolders must exist first, as opening an output stream does not create them.
    std::filesystem::create_directories((root / name).parent_path());
    // Binary mode keeps PNG bytes from newline conversion, and the temporary stream closes at the
    // end of the statement, so the file is complete before a load.
    std::ofstream(root / name, std::ios::binary) << bytes;
  }

  // The first object of the file.
  SceneObject& Load(const std::string& text) {
    // The number of roots before loading is the index of the first new one. If loading adds none,
    // at() throws instead of reading past the end.
    const std::size_t before = harness.scene().GetRootObjects().size();
    std::string error;
    EXPECT_TRUE(SceneFile::LoadText(text, "spheres.scene.json", harness.scene(), error)) << error;
    return *harness.scene().GetRootObjects().at(before);
  }

  testing_support::EngineHarness harness;
  // Declared after the harness because its initialiser asks the harness for the data folder.
  std::filesystem::path root = harness.dataFolder() / "assets";
};

TEST_F(RendererMaterialTest, AMaterialAssetFromSceneDataIsSharedUntilARendererAsksForItsOwn) {
  SceneObject& home = Load(R"({"objects": [
      {"name": "Home", "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin/InsideSphere"}},
                                      {"type": "MeshRenderer", "fields": {"materials": ["materials/sphere"]}}]},
      {"name": "Image", "components": [{"type": "MeshRenderer", "fields": {"materials": ["materials/sphere"]}}]}]})");
  Renderer& first = *home.GetComponent<MeshRenderer>();
  // Index 1 is "Image" only because the scene had no root objects before Load.
  Renderer& second = *harness.scene().GetRootObjects()[1]->GetComponent<MeshRenderer>();
  auto asset = Assets::Current().Load<Material>("materials/sphere");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->color(), Color(1, 1, 1, 0.5f));
  EXPECT_EQ(asset->mainTextureScale(), Vector2(1, 0.5f));
  // The same pointer in both renderers and from Assets shows that the file gave one shared
  // material.
  EXPECT_EQ(first.sharedMaterial(), asset);
  EXPECT_EQ(second.sharedMaterial(), asset);
  EXPECT_EQ(home.GetComponent<MeshFilter>()->sharedMesh()->name, "InsideSphere");

  // Asking for material() is what makes the copy; sharedMaterial() above did not.
  std::shared_ptr<Material> own = first.material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, asset);
  EXPECT_EQ(own->name(), "materials/sphere (Instance)");
  SetStereo(*own, true);
  own->SetMainTextureOffset({0.25f, 0});
  EXPECT_EQ(first.material(), own) << "one copy, made once";
  EXPECT_EQ(first.sharedMaterial(), own) << "the renderer now draws with it";
  EXPECT_TRUE(asset->IsKeywordEnabled("STEREO_NONE")) << "the shared material stays as it was";
  EXPECT_EQ(asset->GetFloat("Stereo Mode"), 0);
  EXPECT_EQ(asset->mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(second.sharedMaterial(), asset);

  // A copied object shares the instance until it asks for its own.
  Renderer& cloned = *Instantiate(home).GetComponent<MeshRenderer>();
  EXPECT_EQ(cloned.sharedMaterial(), own);
  // The clone's copy is made from the instance it shared, not from the asset, so it starts with
  // the stereo keyword checked below.
  EXPECT_NE(cloned.material(), own);
  EXPECT_TRUE(cloned.material()->IsKeywordEnabled("STEREO_TOP_BOTTOM"));

  first.SetSharedMaterial(asset);
  // The test still holds `own`, so the new copy cannot have its address and the comparison is
  // meaningful.
  EXPECT_NE(first.material(), own) << "back on the shared material, a new copy is made";
}

TEST_F(RendererMaterialTest, APictureHeldByAMaterialAndTheAssetCacheSurvivesEitherLettingGo) {
  SceneObject& home = Load(R"({"objects": [{"name": "Home", "components": [
      {"type": "MeshRenderer", "fields": {"materials": ["materials/sphere"]}}]}]})");
  auto& renderer = *home.GetComponent<MeshRenderer>();
  std::shared_ptr<Texture> placeholder = Assets::Current().Load<Texture>("textures/placeholder");
  ASSERT_TRUE(placeholder);
  // A weak pointer watches the picture without keeping it alive.
  std::weak_ptr<Texture> watch = placeholder;

  // A background arrives: the sphere lets go of the placeholder, which the asset cache still holds.
  auto background = std::make_shared<Texture>(8, 4);
  // This changes the renderer's own copy, so the cached "materials/sphere" keeps the placeholder,
  // as checked below.
  renderer.material()->SetMainTexture(nullptr);
  renderer.material()->SetMainTexture(background);
  placeholder.reset();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(Assets::Current().Load<Texture>("textures/placeholder")->width(), 2);
  EXPECT_EQ(Assets::Current().Load<Material>("materials/sphere")->mainTexture(), watch.lock());

  // The carousel shows the same picture on a second material, then the first lets go of it.
  Material carousel("carousel");
  carousel.SetMainTexture(background);
  std::weak_ptr<Texture> shown = background;
  // Drops the test's own hold, leaving the picture to the renderer's material and the carousel.
  background.reset();
  renderer.material()->SetMainTexture(nullptr);
  ASSERT_FALSE(shown.expired());
  // 8 by 4 pixels with four bytes each make 128.
  EXPECT_EQ(carousel.mainTexture()->pixels().size(), 8u * 4u * 4u);
  carousel.SetMainTexture(nullptr);
  EXPECT_TRUE(shown.expired()) << "freed once, when the last holder let go";
}

TEST_F(RendererMaterialTest, AMaterialFileThatDoesNotFitIsRefusedWithItsReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Each case breaks one rule: an unknown key, a wrong colour, a short vector, a texture that does
  // not exist and a float that is not a number. The missing texture shows that the loader's own
  // reason reaches the caller.
  const Case cases[] = {
      {R"({"shader": "x", "colour": [1, 0, 0]})", "no such key \"colour\""},
      {R"({"color": "red"})", "\"color\" is a colour"},
      {R"({"mainTextureOffset": [1]})", "\"mainTextureOffset\" is a vector [x, y]"},
      {R"({"textures": {"_Detail": "textures/missing"}})", "textures/missing"},
      {R"({"floats": {"Stereo Mode": "on"}})", "\"floats\" maps property names to numbers"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Names the JSON in a failure message, since all cases fail on the same lines.
    SCOPED_TRACE(c.json);
    // Every case gets its own name, bad0 to bad4, so none loads another's file.
    const std::string name = "materials/bad" + std::to_string(n++);
    Write(name + ".material.json", c.json);
    std::string error;
    EXPECT_EQ(Assets::Current().Load<Material>(name, &error), nullptr);
    // Only part of the message is compared, so text around the reason may differ.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  // Built-in meshes are asked for by name with no file written, so an unknown one is checked apart
  // from the cases above.
  EXPECT_EQ(Assets::Current().Load<Mesh>("builtin/Teapot", &error), nullptr);
  EXPECT_NE(error.find("no such built-in mesh"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
