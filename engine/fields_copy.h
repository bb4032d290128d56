#pragma once

#include <type_traits>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace engine {

// Copies an object with its children and components (a template): every value a component declares in
// Fields is copied; references that point inside the original point at the matching object or component
// of the copy, the others stay as they are; listeners set in scene data are copied the same way, listeners
// added in code are not. The copy is placed under `parent` (a root of the active scene when null),
// named like the original with "(Clone)", and wakes once it is complete.
SceneObject& Instantiate(SceneObject& original, Transform* parent = nullptr);

// The same for the object of a component; returns the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(T& original, Transform* parent = nullptr) {
  SceneObject& copy = Instantiate(original.sceneObject(), parent);
  const auto& from = original.sceneObject().components();
  const auto& to = copy.components();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i] == &original) return *static_cast<T*>(to[i]);
  }
  return *copy.GetComponent<T>();
}

}  // namespace engine
