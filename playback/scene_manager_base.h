#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "foundation/scene_component_extensions.h"
#include "playback/scene_manager_base_scenes.h"

namespace KestrionCommons::Utils {

// Base of the app's scene manager: knows the build's scenes and loads them by name, singly or
// additively. T is the concrete manager, so each has its own instance and static state.
template <class T>
class KestrionScenesManager : public engine::Component {
 public:
  static inline engine::Ref<T> instance;
  // Names of the build's scenes in build order; none until the scene-start routine read them.
  static inline std::optional<std::vector<std::string>> buildScenes;
  static inline std::string currentScene;
  // True until the first LoadNextScene since start-up.
  static inline bool firstLoad = true;

  static T* Instance() { return instance.Get(); }

  static std::vector<std::string> GetScenesInBuild() {
    std::vector<std::string> names;
    for (const auto& path : BuildScenes::Current().ScenePaths()) names.push_back(BuildScenes::SceneNameOf(path));
    return names;
  }

  // When the build has the scene: the loaded scene of that name, or null when it is not loaded.
  static std::optional<engine::Scene*> FindSceneInBuild(const std::string& name) {
    if (!buildScenes) return std::nullopt;
    for (const auto& scene : *buildScenes) {
      if (scene == name) return engine::SceneManager::GetSceneByName(name);
    }
    return std::nullopt;
  }

  virtual void LoadNextScene(std::string sceneName) {
    if (!FindSceneInBuild(sceneName)) return;
    firstLoad = false;
    currentScene = sceneName;
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
  }

  virtual void LoadAdditiveAsync(std::string sceneName) {
    if (!FindSceneInBuild(sceneName)) return;
    currentScene = sceneName;
    auto operation = BuildScenes::Current().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    operation->completed.AddListener(this, &KestrionScenesManager::OnLoadingFinished);
  }

  virtual void OnLoadingFinished(SceneOperation& operation) {
    engine::Log::Info("Loaded scene successfully " + currentScene);
    operation.completed.RemoveListener(this, &KestrionScenesManager::OnLoadingFinished);
  }

  // For an unload that a concrete manager started.
  virtual void OnUnloadFinished(SceneOperation& operation) {
    operation.completed.RemoveListener(this, &KestrionScenesManager::OnUnloadFinished);
    currentScene.clear();
  }

  engine::Scene& GetActiveScene() { return engine::SceneManager::GetActiveScene(); }

 protected:
  void Awake() override { Extensions::SceneComponentExtensions::Singleton(Self(), instance, true); }
  void Start() override { StartRoutine(SceneStart()); }
  void OnDestroy() override { Extensions::SceneComponentExtensions::SingletonDestroy(Self(), instance); }

  // The scene-start step; concrete managers run it from their own.
  virtual engine::Routine SceneStart() {
    co_await engine::Seconds(0.1f);
    buildScenes = GetScenesInBuild();
  }

  T& Self() { return static_cast<T&>(*this); }
};

}  // namespace KestrionCommons::Utils
