/*
 * Keeps the ordered list of build scenes and wraps the engine's scene loads and unloads in
 * operations that report completion. A request goes to the engine at once, while Pending stamps
 * its operation with the current frame number. PreFrame advances that number and completes the
 * operations stamped earlier.
 */
#include "playback/scene_manager_base_scenes.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/data/scene_file.h"

namespace KestrionCommons::Utils {

BuildScenes& BuildScenes::Current() { return engine::Engine::Current().Extension<BuildScenes>(); }

std::string BuildScenes::SceneNameOf(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  constexpr std::string_view kSceneFile = ".scene.json";
  // "Main.scene.json" has 15 characters and loses the 11 of the suffix, leaving "Main". The size
  // check stops a bare ".scene.json" from becoming an empty name; it falls through to stem() and
  // gives ".scene".
  if (name.ends_with(kSceneFile) && name.size() > kSceneFile.size()) return name.substr(0, name.size() - kSceneFile.size());
  return path.stem().string();
}

void BuildScenes::Add(const std::filesystem::path& sceneFile) {
  engine::SceneFile::Register(SceneNameOf(sceneFile), sceneFile);
  paths_.push_back(sceneFile);
}

void BuildScenes::Add(const std::filesystem::path& path, std::function<void(engine::Scene&)> build) {
  engine::SceneManager::RegisterBuilder(SceneNameOf(path), std::move(build));
  paths_.push_back(path);
}

bool BuildScenes::Contains(const std::string& sceneName) const {
  return std::any_of(paths_.begin(), paths_.end(), [&](const auto& path) { return SceneNameOf(path) == sceneName; });
}

std::shared_ptr<SceneOperation> BuildScenes::Pending(std::string sceneName, bool unload) {
  auto operation = std::make_shared<SceneOperation>(std::move(sceneName), unload);
  operation->frame_ = frame_;
  pending_.push_back(operation);
  return operation;
}

std::shared_ptr<SceneOperation> BuildScenes::LoadSceneAsync(std::string sceneName, engine::LoadSceneMode mode) {
  // Must come before the return, which moves sceneName away.
  engine::SceneManager::LoadScene(sceneName, mode);
  return Pending(std::move(sceneName), false);
}

std::shared_ptr<SceneOperation> BuildScenes::UnloadSceneAsync(std::string sceneName) {
  engine::SceneManager::UnloadScene(sceneName);
  return Pending(std::move(sceneName), true);
}

void BuildScenes::PreFrame() {
  ++frame_;
  // Everything asked for in an earlier frame went through that frame's scene-load stage.
  std::vector<std::shared_ptr<SceneOperation>> done;
  // Finished operations leave pending_ before any listener runs, because a listener may request
  // another load and so append to pending_. The copies in `done` keep them alive meanwhile.
  std::erase_if(pending_, [&](const auto& operation) {
    // An operation stamped 5 completes when frame_ becomes 6; one requested by a listener during
    // that pass is stamped 6 and waits for 7.
    if (operation->frame_ >= frame_) return false;
    done.push_back(operation);
    return true;
  });
  for (const auto& operation : done) {
    // Set first, so that listeners already see IsDone() as true.
    operation->done_ = true;
    operation->completed.Invoke(*operation);
  }
}

}  // namespace KestrionCommons::Utils
