// The headset's front end in process, on the local backend with the demo catalogue: the demo scenario's
// bundle opened behind the headset's loader, and the back key back to its main scene as it was.
#include <map>

#include "apps/app_configuration.h"
#include "apps/app_e2e_fixture.h"
#include "apps/front_end.h"
#include "apps/main_scene.h"
#include "apps/ui_gestures.h"
#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/services/preferences.h"
#include "playback/asset_bundle_manager.h"
#include "testing/engine_harness.h"

namespace {

using namespace app_testing;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Firebase::Model::Mesh3D;
using engine::SceneManager;

std::map<std::string, bool> RootsOf(const char* sceneName) {
  std::map<std::string, bool> roots;
  if (engine::Scene* scene = SceneManager::GetSceneByName(sceneName)) {
    for (const engine::SceneObject* root : scene->GetRootObjects()) roots[root->name()] = root->activeSelf();
  }
  return roots;
}

bool Shows(const std::string& text) { return orvovr::app::ScreenText().find(text) != std::string::npos; }

TEST_F(AppEndToEnd, TheHeadsetOpensTheDemoScenarioBehindItsLoaderAndBackRestoresItsMainScene) {
  testing_support::EngineHarness harness;
  std::string error;
  orvovr::app::AppConfiguration configuration;
  ASSERT_TRUE(configuration.Load(fs::path(APPS_SOURCE_DIR) / "config" / "demo.json", error)) << error;
  configuration.UseBackend(baseUrl_);
  const fs::path backendFile = configuration.BackendFile(root_ / "backend.json", error);
  ASSERT_FALSE(backendFile.empty()) << error;
  const auto front = orvovr::app::FrontEndOf(orvovr::app::Front::Headset, ORVOVR_SCENES_DIR);
  orvovr::app::RegisterAppTypes(front.front, engine::TypeRegistry::Current());
  orvovr::app::PrepareFrontEnd(front);
  orvovr::app::RegisterMainScene({front, fs::path(ORVOVR_SCENES_DIR) / "Main.json", backendFile, configuration, std::nullopt});
  SceneManager::LoadSceneNow("Main");
  ASSERT_TRUE(harness.RunUntil([] {
    auto* client = FirebaseDatabaseOrvovr::Instance();
    return client != nullptr && client->isInitialized && !client->Mesh3D().empty();
  }, 60)) << harness.Log().Joined();
  harness.AdvanceTime(1);
  ASSERT_TRUE(Shows("Skip")) << orvovr::app::ScreenText();  // the lobby's welcome
  const auto before = RootsOf("Main");

  // The headset's bundle service when its scene carries one, else one beside it as the app would.
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  if (bundles == nullptr) bundles = &SceneManager::GetActiveScene().CreateObject("Bundles").AddComponent<AssetBundleManager>();
  std::shared_ptr<Mesh3D> scene;
  for (const auto& mesh : FirebaseDatabaseOrvovr::Instance()->Mesh3D()) {
    if (mesh->title == "ReefSurvey") scene = mesh;
  }
  ASSERT_NE(scene, nullptr);
  const std::string url = scene->Url().value_or("");
  bundles->StartRoutine(bundles->GetAssetBundle(scene));  // the first time only downloads
  ASSERT_TRUE(harness.RunUntil([&] {
    harness.AdvanceTime(0.1);
    return engine::Preferences::GetInt(url, 0) == 1 && bundles->DownloadQueue.empty();
  }, 30)) << harness.Log().Joined();

  // The second time opens its scene: the loader comes over the main scene, then the scenario replaces both.
  bundles->StartRoutine(bundles->GetAssetBundle(scene));
  ASSERT_TRUE(harness.RunUntil([&] {
    harness.Step();
    return SceneManager::GetSceneByName("Loader") != nullptr;
  }, 10)) << harness.Log().Joined();
  EXPECT_TRUE(Shows("Loading...")) << orvovr::app::ScreenText();
  ASSERT_TRUE(harness.RunUntil([&] {
    harness.AdvanceTime(0.5);
    return SceneManager::GetActiveScene().name() == "ReefSurvey";
  }, 30)) << harness.Log().Joined();
  EXPECT_EQ(SceneManager::GetSceneByName("Loader"), nullptr);
  EXPECT_FALSE(Shows("Skip")) << orvovr::app::ScreenText();
  for (const auto& [name, active] : RootsOf("Main")) EXPECT_FALSE(active) << name;

  // The back key, as the controller's back button or the window's Escape sends it.
  orvovr::app::HoldBack(true);
  harness.Step(2);
  orvovr::app::HoldBack(false);
  harness.Step();
  EXPECT_NE(SceneManager::GetSceneByName("Loader"), nullptr);
  EXPECT_TRUE(Shows("Loading...")) << orvovr::app::ScreenText();
  harness.AdvanceTime(2.1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(RootsOf("Main"), before) << "every root of the main scene as it was";
  EXPECT_EQ(SceneManager::GetSceneByName("ReefSurvey"), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("Loader"), nullptr);
  EXPECT_TRUE(Shows("Skip")) << orvovr::app::ScreenText();
  EXPECT_FALSE(Shows("Loading...")) << orvovr::app::ScreenText();
}

}  // namespace
