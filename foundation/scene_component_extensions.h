#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "foundation/common.h"
#include "foundation/tween.h"

namespace KestrionCommons::Utils::Extensions {

class SceneComponentExtensions {
 public:
  // Registers `component` only when nothing live is registered, the component itself included; the
  // loser, when asked, loses its whole scene object.
  template <class T>
  static bool Singleton(T& component, engine::Ref<T>& instance, bool destroyDuplicate) {
    if (instance) {
      if (destroyDuplicate) engine::Destroy(component.sceneObject());
      return false;
    }
    instance = engine::Ref<T>(component);
    return true;
  }

  // For a registered component being destroyed: empties `instance` when it names this component.
  template <class T>
  static void SingletonDestroy(T& component, engine::Ref<T>& instance) {
    if (instance.Get() == &component) instance.Reset();
  }

  // Calls `callback` once after `seconds` of game time, in a routine owned by `component`.
  static engine::RoutineHandle DelayAction(engine::Component& component, float seconds, std::function<void()> callback);
  // Calls `callback` once `frames` frames have passed: 0 or less calls it before returning, 1 in the next frame.
  static engine::RoutineHandle DelayActionFrames(engine::Component& component, int frames,
                                                 std::function<void()> callback);

  // Start the request and animation routines of Common on `component`.
  static engine::RoutineHandle Get(engine::Component& component, std::string url, std::function<void(std::string)> onText,
                                   std::function<void(std::string)> onData, std::function<void(std::string)> onError);
  static engine::RoutineHandle Post(engine::Component& component, std::string url, std::string json,
                                    std::function<void(std::string)> callback, std::function<void(std::string)> error);
  static engine::RoutineHandle Post(engine::Component& component, std::string url, Common::Bytes bytes,
                                    std::function<void(std::string)> callback, std::function<void(std::string)> error);
  template <class T>
  static engine::RoutineHandle Lerp(engine::Component& component, std::function<T(float)> lerp, float time,
                                    std::function<void(T)> callback, KRCommonLib::Curve curve,
                                    std::function<void()> onDone) {
    return component.StartRoutine(
        Common::Lerping<T>(std::move(lerp), time, std::move(callback), std::move(curve), std::move(onDone)));
  }
};

}  // namespace KestrionCommons::Utils::Extensions

namespace KestrionCommons::Utils {

class ExtensionMethods {
 public:
  // A clone of `original` (without parent, or under `parent`) at the given local pose; the first argument
  // is not used.
  static engine::SceneObject& InstantiateSceneObject(engine::SceneObject& self, engine::SceneObject& original);
  static engine::SceneObject& InstantiateSceneObject(engine::SceneObject& self, engine::SceneObject& original,
                                                     engine::Transform& parent);
  static engine::SceneObject& InstantiateSceneObject(engine::SceneObject& self, engine::SceneObject& original,
                                                     engine::Transform& parent, engine::Vector3 position);
  static engine::SceneObject& InstantiateSceneObject(engine::SceneObject& self, engine::SceneObject& original,
                                                     engine::Transform& parent, engine::Vector3 position,
                                                     engine::Vector3 scale, engine::Quaternion rotation);

  // When `instance` names a live component: destroys `object` and logs the registered instance's text
  // form. Otherwise registers `component`, kept across scene loads when asked.
  template <class T>
  static void makeSingleton(T& component, engine::Ref<T>& instance, engine::SceneObject& object, bool keepAcrossScenes) {
    if (instance) {
      engine::Destroy(object);
      engine::Log::Info("Error: attemp to create another instance of " + instance->ToString());
      return;
    }
    instance = engine::Ref<T>(component);
    if (keepAcrossScenes) engine::DontDestroyOnLoad(object);
  }
};

// The registration most managers write inline: when a live instance is registered, log `text` followed
// by the newcomer's text form and destroy the newcomer's scene object; otherwise register the newcomer.
template <class T>
bool RegisterOrDestroyNewcomer(T& newcomer, engine::Ref<T>& instance, std::string_view text) {
  if (instance && instance.Get() != &newcomer) {
    engine::Log::Info(std::string(text) + newcomer.ToString());
    engine::Destroy(newcomer.sceneObject());
    return false;
  }
  instance = engine::Ref<T>(newcomer);
  return true;
}

}  // namespace KestrionCommons::Utils
