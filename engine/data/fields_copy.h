// Copies of object trees at run time (templates).
#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"

namespace engine {

// Copies an object with its children and components (a template): every value a component declares in
// Fields is copied; references that point inside the original point at the matching object or component
// of the copy, the others stay as they are; listeners set in scene data are copied the same way, listeners
// added in code are not. The copy is placed under `parent` (a root of the active scene when null),
// named like the original with "(Clone)", and wakes once it is complete. Lists are copied whole, each
// element as the original's values make it visit; a class whose visit goes by its values or sets up
// what it visits is copied through its own Fields, which is slower, and so is one whose Fields hands
// over a value kept outside its object (a local).
SceneObject& Instantiate(SceneObject& original, Transform* parent = nullptr);

// The same for the object of a component; returns the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(T& original, Transform* parent = nullptr) {
  // The copy must hold a T to hand back: a class copied by its own type is registered on first use.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    auto& registry = Engine::Current().Extension<TypeRegistry>();
    if (typeid(original) == typeid(T) && registry.FindComponent(std::type_index(typeid(T))) == nullptr) {
      registry.RegisterComponent<T>();
    }
  }
  SceneObject& copy = Instantiate(original.sceneObject(), parent);
  // Matched among the components of type T, since a component that cannot be copied is left out.
  const auto originals = original.sceneObject().template GetComponents<T>();
  const auto copies = copy.template GetComponents<T>();
  for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i) {
    if (originals[i] == &original) return *copies[i];
  }
  return *copy.template GetComponent<T>();
}

}  // namespace engine
