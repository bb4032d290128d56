/*
 * Checks the lazy component search over the active scene, a given scene and all scenes, the lookup
 * of the scene kept across loads, and the lookup of a single asset loaded through a scene. Markers
 * are put on known objects and their addresses gathered in visiting order, so one vector
 * comparison covers both which were found and in what order.
 */
#include "foundation/scene_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ranges>
#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "foundation/asset_referencer.h"
#include "foundation/singleton_component.h"
#include "testing/engine_harness.h"

namespace {

using KRCommonLib::SceneUtils;

struct Marker : engine::Component {};
// Fails the build if the sequence stops being a standard input range, the concept that range-based
// algorithms ask for.
static_assert(std::ranges::input_range<KRCommonLib::ComponentSequence<Marker>>);

// Takes the range by const reference, so a test can walk the same sequence twice and compare the
// results.
template <class Range>
std::vector<Marker*> Walk(const Range& range) {
  std::vector<Marker*> found;
  for (Marker* m : range) found.push_back(m);
  return found;
}

TEST(SceneUtils, FindAllComponentsWalksTheActiveSceneDepthFirstIncludingInactiveObjects) {
  testing_support::EngineHarness h;
  engine::SceneObject& root = h.scene().CreateObject("root");
  engine::SceneObject& hidden = root.CreateChild("hidden");
  hidden.SetActive(false);
  Marker& deep = hidden.CreateChild("deep").AddComponent<Marker>();
  Marker& second = h.scene().CreateObject("second").AddComponent<Marker>();
  engine::SceneObject& kept = h.scene().CreateObject("kept");
  kept.AddComponent<Marker>();
  // Moves the object, with its marker, out of the active scene. The walks below must therefore
  // miss it, and the search of the persistent scene must find it.
  engine::DontDestroyOnLoad(kept);

  const auto sequence = SceneUtils::FindAllComponents<Marker>();
  Marker& late = root.AddComponent<Marker>();  // the search happens when the sequence is walked
  // The marker on `root` was added last but comes first, since an object is visited before its
  // children. `deep` follows through the inactive `hidden`, and then comes the next root.
  EXPECT_EQ(Walk(sequence), (std::vector<Marker*>{&late, &deep, &second}));
  engine::DestroyImmediate(second.sceneObject());
  EXPECT_EQ(Walk(sequence), (std::vector<Marker*>{&late, &deep}));  // each walk searches anew
  EXPECT_EQ(Walk(SceneUtils::FindAllComponents<Marker>(SceneUtils::PersistentScene())).size(), 1u);
}

TEST(SceneUtils, AllScenesComeInLoadOrderThenThePersistentSceneAndLateScenesAreVisited) {
  testing_support::EngineHarness h;
  Marker& first = h.scene().CreateObject("a").AddComponent<Marker>();
  engine::SceneObject& kept = h.scene().CreateObject("kept");
  Marker& persistent = kept.AddComponent<Marker>();
  engine::DontDestroyOnLoad(kept);
  engine::Scene& other = engine::SceneManager::CreateScene("Other");
  Marker& second = other.CreateObject("b").AddComponent<Marker>();

  std::vector<Marker*> found;
  Marker* late = nullptr;
  for (Marker* m : SceneUtils::FindAllComponentsInAllScenes<Marker>()) {
    found.push_back(m);
    // Creates a scene in the middle of the walk. The iterator asks for the loaded scenes again at
    // each step, so with the start scene at index 0 and "Other" at 1, "Late" is found at index 2.
    // Index 3 is past the end and leads to the persistent scene, which is why `late` is expected
    // before `persistent`.
    if (m == &first) late = &engine::SceneManager::CreateScene("Late").CreateObject("c").AddComponent<Marker>();
  }
  EXPECT_EQ(found, (std::vector<Marker*>{&first, &second, late, &persistent}));
  // Creating scenes did not change the active one, so the plain search still sees just the first
  // marker.
  EXPECT_EQ(Walk(SceneUtils::FindAllComponents<Marker>()), (std::vector<Marker*>{&first}));
}

TEST(SceneUtils, PersistentSceneIsTheKeptScenePerEngineAndLeavesNoObjectBehind) {
  testing_support::EngineHarness h;
  // Taken before the first lookup, which creates a probe object in the active scene and destroys
  // it at once. The same roots afterwards show that the probe is gone.
  const auto roots = h.scene().GetRootObjects();
  engine::Scene& persistent = SceneUtils::PersistentScene();
  EXPECT_EQ(persistent.name(), engine::kDontDestroyOnLoadScene);
  EXPECT_EQ(&SceneUtils::PersistentScene(), &persistent);
  EXPECT_EQ(h.scene().GetRootObjects(), roots);
  EXPECT_TRUE(persistent.GetRootObjects().empty());

  h.Restart();  // the old engine's scene is gone; the new engine finds its own
  engine::SceneObject& kept = h.scene().CreateObject("kept");
  engine::DontDestroyOnLoad(kept);
  EXPECT_EQ(SceneUtils::PersistentScene().GetRootObjects(), (std::vector<engine::SceneObject*>{&kept}));
}

struct Palette : KRCommonLib::SingletonAsset<Palette> {};

TEST(AssetReferencer, ItsSceneLoadsTheAssetsItListsForTheSingleAssetLookup) {
  testing_support::EngineHarness h;
  const std::filesystem::path root = h.dataFolder() / "assets";
  std::filesystem::create_directories(root / "settings");
  std::ofstream(root / "settings" / "palette.asset.json") << R"({"type": "Palette", "fields": {}})";
  // The scene refers to the asset as "settings/palette", which is resolved against this root, so
  // the root has to be set before the scene is loaded.
  engine::Assets::Current().SetRoot(root);
  auto& registry = engine::TypeRegistry::Current();
  // The JSON names both types by these strings, so they must be registered before anything is
  // loaded.
  registry.RegisterSettingsAsset<Palette>("Palette");
  registry.RegisterComponent<KRCommonLib::AssetReferencer>("AssetReferencer");

  std::string error;
  ASSERT_TRUE(engine::SceneFile::LoadText(
      R"({"objects": [{"name": "Assets", "components": [
           {"type": "AssetReferencer", "fields": {"_references": ["settings/palette"]}}]}]})",
      "test.scene.json", h.scene(), error))
      << error;
  auto* referencer = h.scene().GetRootObjects().front()->GetComponent<KRCommonLib::AssetReferencer>();
  ASSERT_EQ(referencer->_references.size(), 1u);
  // Comparing addresses shows that the lookup returns the very asset the referencer holds, not a
  // second copy.
  EXPECT_EQ(Palette::Instance(), referencer->_references.front().get());
  EXPECT_FALSE(h.Log().Contains("was not found"));
}

}  // namespace
