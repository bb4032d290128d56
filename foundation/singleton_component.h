#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/data/assets.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace KRCommonLib {

class SceneComponentExtensions {
 public:
  // Registers `component` unless another live component is registered; the loser, when asked, loses
  // only its component (its scene object and the object's other components stay).
  template <class T>
  static bool Singleton(T& component, engine::Ref<T>& instance, bool destroyDuplicate) {
    if (instance && instance.Get() != &component) {
      if (destroyDuplicate) engine::Destroy(component);
      return false;
    }
    instance = engine::Ref<T>(component);
    return true;
  }

  // The cached component while it lives; otherwise the one of type T on the same scene object, cached.
  template <class T>
  static T* Cached(const engine::Component& component, engine::Ref<T>& cache) {
    if (T* live = cache.Get()) return live;
    T* found = component.GetComponent<T>();
    cache = engine::Ref<T>(found);
    return found;
  }
};

// Base of a scene component that exists once: the first one created wins, a later one loses its
// component, silently.
template <class T>
class SingletonComponent : public engine::Component {
 public:
  static inline engine::Ref<T> instance;

  // The registered component; else the first T in the active scene (inactive ones included), cached.
  static T* Instance() {
    if (T* live = instance.Get()) return live;
    T* found = engine::FindInScene<T>(engine::SceneManager::GetActiveScene(), true);
    instance = engine::Ref<T>(found);
    return found;
  }

 protected:
  // A subclass with its own creation step calls this first.
  void Awake() override { SceneComponentExtensions::Singleton(static_cast<T&>(*this), instance, true); }
};

// Base of a configuration asset that exists once. Instance() caches the first loaded asset of the type.
template <class T>
class SingletonAsset : public engine::SettingsAsset {
 public:
  static inline engine::Ref<T> instance;

  static T* Instance() {
    if (T* live = instance.Get()) return live;
    const auto loaded = engine::Assets::Current().FindObjectsOfType<T>();
    if (!loaded.empty()) {
      instance = engine::Ref<T>(loaded.front().get());
      return loaded.front().get();
    }
    engine::Log::Warning("The instance of " + engine::ShortTypeName(typeid(T)) +
                         " was not found. Make sure the instance exists, and is referenced in the scene.");
    return nullptr;
  }

 protected:
  // The creation step, run once the asset is loaded.
  void OnEnable() override {
    if (engine::Assets::Current().FindObjectsOfType<T>().size() > 1) {
      engine::Log::Warning("Creating more than one instance of singleton " + engine::ShortTypeName(typeid(T)));
    }
  }
};

}  // namespace KRCommonLib
