/*
 * Brings the user back from a scenario to "Main" and covers the change with the loader scene.
 * Update polls the Escape key and the request flag; an accepted request starts two routines side
 * by side, one that waits and then swaps the scenes, one that loads the loader meanwhile. They
 * share loadersceneopen, which blocks further returns, and scenename, which must be set before
 * they start. openloadscene also notes which "Main" roots are off, and GoBackToOrvoPlayer reads
 * that note when it switches the rest on.
 */
#include "playback/orvo_player_scenes_manager.h"

#include <algorithm>

#include "backend/user/user_controller.h"
#include "engine/input/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"

namespace {

using KestrionCommons::Controllers::UserController;

void SwitchOffRoots(engine::Scene& scene) {
  for (engine::SceneObject* root : scene.GetRootObjects()) root->SetActive(false);
}

bool Holds(const std::vector<engine::Ref<engine::SceneObject>>& objects, const engine::SceneObject* object) {
  return std::any_of(objects.begin(), objects.end(), [object](const auto& ref) { return ref.Get() == object; });
}

}  // namespace

void OrvoPlayerScenesManager::Awake() {
  instance = engine::Ref<OrvoPlayerScenesManager>(*this);
  engine::DontDestroyOnLoad(sceneObject());
}

engine::Routine OrvoPlayerScenesManager::SceneStart() {
  co_await KestrionScenesManager::SceneStart();
  // Past this point firstLoad has been cleared. A signed-in user takes precedence: skipLobby runs
  // only when there is none to announce.
  if (firstLoad) co_return;
  UserController* users = UserController::Instance();
  if (users && users->currentUser) {
    users->NofityFoundLocalUser(users->currentUser);
  } else if (skipLobby) {
    skipLobby();
  }
}

void OrvoPlayerScenesManager::Update() {
  timer += engine::Time::deltaTime();
  const bool asked = engine::Input::GetKey(engine::KeyCode::Escape) || backtomainclicked;
  if (!asked || timer <= 0.2f) return;
  // Cleared before the loader check, so a request made while the loader loads is dropped, not kept
  // for later. One made within the first 0.2 s stays set until the wait is over.
  backtomainclicked = false;
  if (loadersceneopen) return;
  timer = 0;
  scenename = engine::SceneManager::GetActiveScene().name();
  // Without a "Main" to come back to, leaving the active scene would leave nothing on the screen.
  if (scenename == kMainScene || !engine::SceneManager::GetSceneByName(kMainScene)) return;
  StartRoutine(closeloaderandscenario());
  StartRoutine(openloadscene());
}

engine::Routine OrvoPlayerScenesManager::openloadscene() {
  if (loadersceneopen) co_return;
  // On a return the scenario is the active scene, so the list taken when it was opened survives.
  if (engine::Scene& active = engine::SceneManager::GetActiveScene(); active.name() == kMainScene) {
    keptOff_.clear();
    for (engine::SceneObject* root : active.GetRootObjects()) {
      if (!root->activeSelf()) keptOff_.emplace_back(*root);
    }
  }
  if (engine::SceneManager::GetSceneByName(kLoaderScene)) {
    co_await engine::Seconds(2.5f);
    co_return;
  }
  engine::SceneManager::LoadScene(kLoaderScene, engine::LoadSceneMode::Additive);
  loadersceneopen = true;
  co_await engine::Seconds(2.5f);
  loadersceneopen = false;
  co_await engine::Seconds(2.5f);
}

engine::Routine OrvoPlayerScenesManager::closeloaderandscenario() {
  co_await engine::Seconds(2);
  // Runs at once up to its first wait, so "Main" is active before the scenario is unloaded.
  StartRoutine(GoBackToOrvoPlayer());
  engine::SceneManager::UnloadScene(kLoaderScene);
  if (engine::Scene* scenario = engine::SceneManager::GetSceneByName(scenename)) {
    SwitchOffRoots(*scenario);
    engine::SceneManager::UnloadScene(scenename);
  }
  co_await engine::Seconds(0.5f);
  engine::Log::Info("remove loading");
}

engine::Routine OrvoPlayerScenesManager::GoBackToOrvoPlayer() {
  if (engine::Scene* main = engine::SceneManager::GetSceneByName(kMainScene)) {
    engine::SceneManager::SetActiveScene(*main);
    for (engine::SceneObject* root : main->GetRootObjects()) {
      if (!Holds(keptOff_, root)) root->SetActive(true);
    }
  } else {
    engine::Log::Error(std::string("No scene ") + kMainScene + " to go back to");
  }
  loadersceneopen = false;
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  // Must follow the switching on of the roots, because the search passes over cameras on inactive
  // objects.
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>()) {
    engine::Log::Info("Found");
    camera->sceneObject().tag = engine::Camera::kMainCameraTag;
  }
  co_await engine::Seconds(1.5f);
}
