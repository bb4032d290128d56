/*
 * Keeps each scene's list of root objects and passes the static scene calls on to the current
 * engine, which holds the scenes, builders and listeners. A scene owns its roots, so moving an
 * object between scenes shifts a pointer from one list to another. Deferred loads and unloads
 * share one queue, which keeps their call order.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

// Deleting a root also frees its children and components. This path doesn't go through DestroyNow.
Scene::~Scene() {
  for (SceneObject* root : roots_) delete root;
}

SceneObject& Scene::CreateObject(std::string name) {
  auto* object = new SceneObject(std::move(name), *this);
  roots_.push_back(object);
  return *object;
}

void Scene::AddRoot(SceneObject& object) { roots_.push_back(&object); }

// Only unlinks: the caller must then delete the object or give it to another list. An object that
// isn't a root is ignored.
void Scene::RemoveRoot(SceneObject& object) {
  auto found = std::find(roots_.begin(), roots_.end(), &object);
  if (found != roots_.end()) roots_.erase(found);
}

// The whole tree moves, even when a child is passed, because a scene owns objects through their
// roots.
void DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parentObject()) root = root->parentObject();
  Scene& kept = Engine::Current().DontDestroyScene();
  if (root->scene_ == &kept) return;
  root->scene_->RemoveRoot(*root);
  kept.AddRoot(*root);
  root->SetSceneRecursive(&kept);
}

void SceneManager::RegisterBuilder(std::string name, std::function<void(Scene&)> build) {
  Engine::Current().builders_[std::move(name)] = std::move(build);
}

void SceneManager::LoadScene(std::string name, LoadSceneMode mode) {
  Engine::Current().sceneOps_.push_back({std::move(name), mode, false});
}

Scene& SceneManager::LoadSceneNow(std::string name, LoadSceneMode mode) {
  return Engine::Current().ApplyLoad(name, mode);
}

void SceneManager::UnloadScene(std::string name) {
  // The last field marks an unload; the mode is just a filler here.
  Engine::Current().sceneOps_.push_back({std::move(name), LoadSceneMode::Single, true});
}

Scene& SceneManager::GetActiveScene() {
  Engine& engine = Engine::Current();
  // Makes an empty scene when none is active, so the result is always valid.
  if (!engine.activeScene_) engine.MakeActive(engine.NewScene("Untitled"));
  return *engine.activeScene_;
}

void SceneManager::SetActiveScene(Scene& scene) {
  if (scene.isLoaded()) Engine::Current().MakeActive(scene);
}

EngineEvent<Scene*, Scene&>& SceneManager::activeSceneChanged() { return Engine::Current().activeSceneChanged_; }

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> scenes;
  for (auto& scene : Engine::Current().scenes_) scenes.push_back(scene.get());
  return scenes;
}

std::vector<Scene*> SceneManager::AllScenes() {
  std::vector<Scene*> scenes = LoadedScenes();
  if (auto& kept = Engine::Current().dontDestroyScene_) scenes.push_back(kept.get());
  return scenes;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  // With duplicate names the earliest in the list wins; the kept scene comes last.
  for (Scene* scene : AllScenes()) {
    if (scene->name() == name) return scene;
  }
  return nullptr;
}

Scene& SceneManager::CreateScene(std::string name) {
  Engine& engine = Engine::Current();
  Scene& scene = engine.NewScene(std::move(name));
  // A new scene takes over as active only when there is none.
  if (!engine.activeScene_) engine.MakeActive(scene);
  return scene;
}

void SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener) {
  Engine::Current().sceneLoaded_.push_back(std::move(listener));
}

}  // namespace engine
