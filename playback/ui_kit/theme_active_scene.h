#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/extension.h"

namespace engine {
class Scene;
}

namespace KRThemeLib {

// Tells its listeners when the engine's active scene has changed: checked after every scene load and at
// the start of every frame (a scene made active in code).
class ActiveSceneWatch : public engine::EngineExtension {
 public:
  explicit ActiveSceneWatch(engine::Engine& engine);
  static ActiveSceneWatch& Current();

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void PreFrame() override { Check(); }

 private:
  void Check();
  engine::Scene* Active() const;

  engine::Scene* last_ = nullptr;
  std::string lastName_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace KRThemeLib
