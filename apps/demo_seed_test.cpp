// The demo catalogue holds together: what its records name is in the seed or among the made media.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "playback/asset_bundle.h"
#include "testing/engine_harness.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(ORVOVR_DEMO_MEDIA_DIR) / "storage" / "orvovr-demo.appspot.com" / "flamelink" / "media";

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every media record's file is made, and the scenario's scene is in the bundle of the scene record.
TEST(DemoSeed, EveryMediaFileIsMadeAndTheScenariosSceneIsInItsBundle) {
  testing_support::EngineHarness harness;  // the bundle's scenes become the engine's to load
  const auto seed = nlohmann::json::parse(Read(fs::path(ORVOVR_DEMO_SEED_DIR) / "database.json"));
  const auto& files = seed["flamelink"]["media"]["files"];
  for (const auto& [id, file] : files.items()) {
    EXPECT_TRUE(fs::exists(kMedia / file["file"].get<std::string>())) << id;
  }
  const auto& content = seed["flamelink"]["environments"]["production"]["content"];
  const auto& bundleIds = content["mesh3D"]["en-US"]["b-reef-survey"]["assetBundleAndroid"];
  ASSERT_EQ(bundleIds.size(), 1u);
  std::string error;
  const auto bundle = OrvoVRPlayer::Bundles::AssetBundle::Load(
      Read(kMedia / files[bundleIds[0].get<std::string>()]["file"].get<std::string>()), error);
  ASSERT_TRUE(bundle) << error;
  const std::string scene = content["experiences"]["en-US"]["x-lab"]["sceneName"];
  EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Scenes/" + scene + ".scene.json"});
  bundle->Unload();
}

}  // namespace
