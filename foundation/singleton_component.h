#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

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

// Base of a configuration asset that exists once. Assets are plain objects that register while loaded
// (from construction to destruction); Instance() caches the first loaded one.
template <class T>
class SingletonAsset : public engine::Object {
 public:
  static inline engine::Ref<T> instance;

  static T* Instance() {
    if (T* live = instance.Get()) return live;
    if (!Loaded().empty()) {
      T* first = static_cast<T*>(Loaded().front());
      instance = engine::Ref<T>(first);
      return first;
    }
    engine::Log::Warning("The instance of " + TypeLabel() +
                         " was not found. Make sure the instance exists, and is referenced in the scene.");
    return nullptr;
  }

  ~SingletonAsset() override { std::erase(Loaded(), this); }

 protected:
  // Kept as the base, since the T part is not constructed yet (or no longer) when the list changes.
  SingletonAsset() { Loaded().push_back(this); }

  // The creation step, run by the loader once the asset's values are set.
  virtual void Awake() {
    if (Loaded().size() > 1) engine::Log::Warning("Creating more than one instance of singleton " + TypeLabel());
  }

 private:
  static std::vector<SingletonAsset*>& Loaded() {
    static std::vector<SingletonAsset*> loaded;
    return loaded;
  }
  // The class name without namespaces, as the warnings print it.
  static std::string TypeLabel() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    const std::string full = status == 0 && name ? name.get() : typeid(T).name();
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
  }
};

}  // namespace KRCommonLib
