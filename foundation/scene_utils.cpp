#include "foundation/scene_utils.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/extension.h"
#include "engine/core/scene_object.h"
#include "foundation/nullable_extensions.h"

namespace KRCommonLib {

namespace {

// The engine can be restarted within one process, so the found scene is kept per engine.
struct PersistentSceneSlot : engine::EngineExtension {
  std::optional<engine::Scene*> _persistentScene;
};

}  // namespace

engine::Scene& SceneUtils::PersistentScene() {
  auto& slot = engine::Engine::Current().Extension<PersistentSceneSlot>()._persistentScene;
  return *NullableExtensions::Cached(slot, [] {
    engine::SceneObject& probe = engine::SceneManager::GetActiveScene().CreateObject("PersistentSceneProbe");
    engine::DontDestroyOnLoad(probe);
    engine::Scene* scene = probe.scene();
    engine::DestroyImmediate(probe);
    return scene;
  });
}

}  // namespace KRCommonLib
