// The scene-file reader with the engine's own component types, then one frame of what it built.
// Loading is all or nothing: a file that fails leaves no object behind.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "fuzz/support/fuzz_target.h"
#include "testing/engine_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testing_support::EngineHarness harness;
  auto& scene = harness.scene();
  std::string error;
  if (engine::SceneFile::LoadText(fuzz::AsText(data, size), "fuzz.scene.json", scene, error)) {
    harness.Step();
  } else if (scene.rootCount() != 0) {
    fuzz::Broken("a failed load left objects: " + error);
  }
  for (auto* root : scene.GetRootObjects()) engine::DestroyImmediate(*root);
  harness.Log().Clear();
  return 0;
}
