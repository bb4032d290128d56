// Scenes and the objects they own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_event.h"
#include "engine/core/scene_object.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// A loaded scene: it owns its root objects.
class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::vector<SceneObject*> GetRootObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  SceneObject& CreateObject(std::string name);

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  friend void DontDestroyOnLoad(SceneObject&);

  explicit Scene(std::string name) : name_(std::move(name)) {}
  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);

  std::string name_;
  bool loaded_ = true;
  std::vector<SceneObject*> roots_;  // owned
};

// Scene loading of the running engine. Scenes are made by builders registered by name.
class SceneManager {
 public:
  static void RegisterBuilder(std::string name, std::function<void(Scene&)> build);
  // Applied in the frame's scene-load stage. Single mode destroys every object of the loaded
  // scenes, except those kept across loads, before the new scene is built.
  static void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene& LoadSceneNow(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
  // Applied in the frame's scene-load stage, in order with the loads.
  static void UnloadScene(std::string name);
  static Scene& GetActiveScene();
  static void SetActiveScene(Scene& scene);
  // The loaded scenes in load order, without the one kept across loads.
  static std::vector<Scene*> LoadedScenes();
  static Scene* GetSceneByName(std::string_view name);
  static Scene& CreateScene(std::string name);
  static void AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener);
  // Raised with (previous, new) whenever the active scene changes: at once for SetActiveScene, after the
  // new scene's build (before the scene-loaded listeners) for a load. The previous scene is null when
  // there was none or it has been unloaded (always so for a single load).
  static EngineEvent<Scene*, Scene&>& activeSceneChanged();
  // Every scene holding objects, the one kept across loads last.
  static std::vector<Scene*> AllScenes();
};

inline constexpr std::string_view kDontDestroyOnLoadScene = "DontDestroyOnLoad";

// The components of type T under every root of the scene and all their children.
template <class T>
T* FindInScene(Scene& scene, bool includeInactive) {
  for (SceneObject* root : scene.GetRootObjects()) {
    if (auto* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindAllInScene(Scene& scene, bool includeInactive) {
  std::vector<T*> found;
  for (SceneObject* root : scene.GetRootObjects()) root->CollectInChildren(found, includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (Scene* scene : SceneManager::AllScenes()) {
    for (SceneObject* root : scene->GetRootObjects()) root->CollectInChildren(found, includeInactive);
  }
  return found;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* scene : SceneManager::AllScenes()) {
    if (auto* found = FindInScene<T>(*scene, includeInactive)) return found;
  }
  return nullptr;
}

}  // namespace engine
