/*
 * Remembers the active scene and its name and calls the listeners when either differs at a check;
 * the constructor records a scene that is already active, so that one is not announced.
 */
#include "playback/ui_kit/theme_active_scene.h"

#include "engine/core/scene.h"

namespace KRThemeLib {

ActiveSceneWatch::ActiveSceneWatch(engine::Engine&) {
  if (engine::Scene* active = Active()) {
    last_ = active;
    lastName_ = active->name();
  }
  engine::SceneManager::AddSceneLoaded([this](engine::Scene&, engine::LoadSceneMode) { Check(); });
}

ActiveSceneWatch& ActiveSceneWatch::Current() { return engine::Engine::Current().Extension<ActiveSceneWatch>(); }

// Asking for the active scene with none loaded would make one.
engine::Scene* ActiveSceneWatch::Active() const {
  return engine::SceneManager::LoadedScenes().empty() ? nullptr : &engine::SceneManager::GetActiveScene();
}

void ActiveSceneWatch::Check() {
  engine::Scene* active = Active();
  if (active == nullptr || (active == last_ && active->name() == lastName_)) return;
  last_ = active;
  lastName_ = active->name();
  // The copy lets a listener call AddListener without invalidating this loop; last_ and lastName_
  // are set beforehand, so a nested Check finds nothing new.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) listener();
}

}  // namespace KRThemeLib
