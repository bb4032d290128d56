#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/data/fields_copy.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace KestrionCommons::Utils::Extensions {

class TransformExtensions {
 public:
  static void SetAllChildren(engine::Transform& node, bool state);
  // The children go at the end of the frame.
  static void DestroyAllChildren(engine::Transform& node);

  // A copy of the template's object under `node`, with the template's local placement.
  template <class T>
  static T& InstantiateChild(engine::Transform& node, T& templateComponent) {
    return engine::Instantiate(templateComponent, &node);
  }

  template <class T, class U>
  static void Repopulate(engine::Transform& node, T& templateComponent, const std::vector<U>& items,
                         const std::function<void(T&, const U&)>& action) {
    DestroyAllChildren(node);
    for (const U& item : items) {
      T& clone = InstantiateChild(node, templateComponent);
      if (action) action(clone, item);
    }
  }

  // One clone per frame, after the existing children. Stops when the node or the template is destroyed.
  template <class T, class U>
  static engine::Routine Repopulating(engine::Transform& node, T& templateComponent, std::vector<U> items,
                                      std::function<void(T&, const U&)> action) {
    return RepopulatingFrom<T, U>(engine::Ref<engine::SceneObject>(node.sceneObject()), engine::Ref<T>(templateComponent),
                                  std::move(items), std::move(action));
  }

 private:
  // Handles, not references: the walk spans frames.
  template <class T, class U>
  static engine::Routine RepopulatingFrom(engine::Ref<engine::SceneObject> parent, engine::Ref<T> source,
                                          std::vector<U> items, std::function<void(T&, const U&)> action) {
    for (const U& item : items) {
      if (!parent || !source) co_return;
      T& clone = InstantiateChild(parent->transform(), *source);
      if (action) action(clone, item);
      co_await engine::NextFrame();
    }
  }
};

class SceneObjectExtensions {
 public:
  // Off, then as asked: the components see a fresh activation.
  static void ResetState(engine::SceneObject& object, bool value);
};

}  // namespace KestrionCommons::Utils::Extensions

namespace KRCommonLib {

class TransformExtensions {
 public:
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static T& Instantiate(engine::Transform& parent, T& templateComponent) {
    return engine::Instantiate(templateComponent, &parent);
  }
  static engine::SceneObject& Instantiate(engine::Transform& parent, engine::SceneObject& templateObject) {
    return engine::Instantiate(templateObject, &parent);
  }
  static void DestroyAllChildren(engine::Transform& parent) {
    KestrionCommons::Utils::Extensions::TransformExtensions::DestroyAllChildren(parent);
  }

  // The item comes first here.
  template <class T, class U>
  static void Repopulate(engine::Transform& parent, const std::vector<T>& items, U& templateComponent,
                         const std::function<void(const T&, U&)>& action, bool keepChildren) {
    if (!keepChildren) DestroyAllChildren(parent);
    for (const T& item : items) {
      U& clone = Instantiate(parent, templateComponent);
      if (action) action(item, clone);
    }
  }
};

}  // namespace KRCommonLib
