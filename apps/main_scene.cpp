/*
 * Registers the component types the scene files name and builds the "Main" scene from the core's
 * and the front end's files. Scene files are loaded first, then the backend configuration, probe
 * address, front-end settings and analytics address are set, and the script driver comes last.
 * Configure stops at the first thing it cannot use and tells the console why; the builder then
 * turns the scene's roots off and quits the app with code 2.
 */
#include "apps/main_scene.h"

#include "apps/app_lifetime.h"
#include "apps/console_output.h"
#include "apps/console_view.h"
#include "apps/core_objects.h"
#include "apps/front_end_settings.h"
#include "apps/script_driver.h"
#include "apps/sync_console_view.h"
#include "backend/activity/activity_logger.h"
#include "backend/analytics/analytics_client.h"
#include "backend/library/content_library.h"
#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/engine.h"
#include "engine/media/player.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "foundation/internet_controller.h"
#include "playback/scene_manager_base_scenes.h"
#include "playback/shared_core_types.h"
#include "playback/video_controller.h"
#include "playback/video_downloader.h"

namespace orvovr::app {

void RegisterAppTypes(Front front, engine::TypeRegistry& registry) {
  RegisterSharedCoreTypes(registry);
  RegisterFrontEndTypes(front, registry);
  registry.RegisterComponent<ConsoleView>("ConsoleView");
  registry.RegisterComponent<SyncConsoleView>("SyncConsoleView");
}

namespace {

// False (told on the console) when the scene cannot run as configured.
bool Configure(engine::Scene& scene, const MainSceneSetup& setup) {
  ConsoleOutput& console = engine::Engine::Current().Extension<ConsoleOutput>();
  std::string error;
  // The core's managers come first, so that they are there when the front end's components wake.
  const auto core = CoreObjectsLacking(setup.coreFile, setup.frontEnd.scenes, error);
  // The text loaded is what CoreObjectsLacking returned, not the core file as it stands. When it
  // returns nothing, LoadText is skipped and error is told as it is.
  if (!core || !engine::SceneFile::LoadText(*core, setup.coreFile.string(), scene, error)) {
    console.Line("the shared core's scene cannot be loaded: " + error);
    return false;
  }
  for (const auto& file : setup.frontEnd.scenes) {
    if (!engine::SceneFile::Load(file, scene, error)) {
      console.Line("the front end's scene cannot be loaded: " + error);
      return false;
    }
  }
  auto* config = engine::FindInScene<OrvoVRFirebaseConfig>(scene, true);
  if (config == nullptr) {
    console.Line("the app's scene has no backend configuration component");
    return false;
  }
  if (!config->LoadConfiguration(setup.backendFile, error)) {
    console.Line("configuration: " + error);
    return false;
  }
  // Neither a scene without a probe nor an empty probe setting is an error; the empty setting
  // leaves ProbeUrl as it was.
  if (auto* probe = engine::FindInScene<KestrionCommons::Utils::InternetController>(scene, true)) {
    if (!setup.configuration.probe().empty()) probe->ProbeUrl = setup.configuration.probe();
  }
  auto settings = FrontEndSettings::Read(setup.configuration, error);
  if (!settings) {
    console.Line("configuration: " + error);
    return false;
  }
  settings->Apply(scene);
  // Notices are told and the start goes on; a failed Read above is what stops it.
  for (const std::string& notice : settings->notices) console.Line("configuration: " + notice);
  engine::Engine::Current().Extension<KestrionCommons::Analytics::AnalyticsClient>().SetAddress(
      setup.configuration.analytics());
  if (setup.script) scene.CreateObject("Script").AddComponent<ScriptDriver>(*setup.script);
  return true;
}

}  // namespace

void RegisterMainScene(MainSceneSetup setup) {
  // "Main" and "Loader" are the build's scenes: a content bundle may not replace them.
  auto& build = KestrionCommons::Utils::BuildScenes::Current();
  // Both paths are copied out before setup is moved into the builder. The order in which a call's
  // arguments are evaluated is not fixed, so naming setup.coreFile in the Add call could read a
  // moved-from path.
  const std::filesystem::path loader = setup.frontEnd.loader;
  const std::filesystem::path mainFile = setup.coreFile;
  build.Add(mainFile, [setup = std::move(setup)](engine::Scene& scene) {
    // Every component of the builder is created once it returns, so the values set here come first.
    if (!Configure(scene, setup)) {
      // A file may fail after earlier ones have put objects in the scene, so every root is
      // switched off.
      for (engine::SceneObject* root : scene.GetRootObjects()) root->SetActive(false);
      engine::Engine::Current().Extension<AppLifetime>().Quit(2);
    }
  });
  build.Add(loader);
}

}  // namespace orvovr::app
