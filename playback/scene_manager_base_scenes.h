#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/extension.h"
#include "engine/core/scene.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Utils {

// One asynchronous scene load or unload. The engine applies it in the frame's scene-load stage; the
// operation completes at the start of the next frame, whether the scene could be built or not (one
// asked for from inside the scene-load stage, e.g. by a scene builder, reads done a frame early).
class SceneOperation {
 public:
  SceneOperation(std::string sceneName, bool unload) : sceneName_(std::move(sceneName)), unload_(unload) {}
  SceneOperation(const SceneOperation&) = delete;
  SceneOperation& operator=(const SceneOperation&) = delete;

  const std::string& sceneName() const { return sceneName_; }
  bool isUnload() const { return unload_; }
  bool IsDone() const { return done_; }

  CustomEvent<SceneOperation&> completed;

 private:
  friend class BuildScenes;
  std::string sceneName_;
  bool unload_;
  bool done_ = false;
  std::uint64_t frame_ = 0;
};

// The scenes shipped in the build, in build order, and asynchronous scene loads that report their
// completion. One per engine.
class BuildScenes : public engine::EngineExtension {
 public:
  static BuildScenes& Current();

  // A scene's name: its file name without folder and extension ("scenes/Main.scene.json" -> "Main").
  static std::string SceneNameOf(const std::filesystem::path& path);

  // The scene file becomes the builder of the scene of its name and the next scene of the build.
  void Add(const std::filesystem::path& sceneFile);
  // A scene built in code, listed under `path`.
  void Add(const std::filesystem::path& path, std::function<void(engine::Scene&)> build);
  const std::vector<std::filesystem::path>& ScenePaths() const { return paths_; }
  bool Contains(const std::string& sceneName) const;

  std::shared_ptr<SceneOperation> LoadSceneAsync(std::string sceneName, engine::LoadSceneMode mode);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string sceneName);

  void PreFrame() override;

 private:
  std::shared_ptr<SceneOperation> Pending(std::string sceneName, bool unload);

  std::vector<std::filesystem::path> paths_;
  std::vector<std::shared_ptr<SceneOperation>> pending_;
  std::uint64_t frame_ = 0;
};

}  // namespace KestrionCommons::Utils
