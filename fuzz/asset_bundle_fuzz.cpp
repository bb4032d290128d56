// The content-bundle reader, then every scene of an accepted bundle loaded as the app loads it
// (additively, by name) and unloaded again.
#include <string>

#include "engine/core/scene.h"
#include "fuzz/support/fuzz_target.h"
#include "playback/asset_bundle.h"
#include "playback/scene_manager_base_scenes.h"
#include "testing/engine_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testing_support::EngineHarness harness;
  std::string error;
  const auto bundle = OrvoVRPlayer::Bundles::AssetBundle::Load(fuzz::AsText(data, size), error);
  if (bundle) {
    for (const auto& path : bundle->GetAllScenePaths()) {
      const std::string name = KestrionCommons::Utils::BuildScenes::SceneNameOf(path);
      engine::SceneManager::LoadSceneNow(name, engine::LoadSceneMode::Additive);
      harness.Step();
      engine::SceneManager::UnloadScene(name);
      harness.Step();
    }
    bundle->Unload();
  }
  harness.Log().Clear();
  return 0;
}
