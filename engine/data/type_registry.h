// Component classes by the names scene data uses.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/extension.h"
#include "engine/data/fields.h"
#include "engine/core/scene_object.h"

namespace engine {

class Engine;
class SettingsAsset;

// A component class as scene data names it.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  Component& (*add)(SceneObject&) = nullptr;  // null for abstract classes (they can still be looked up)
  bool (*isInstance)(const Component&) = nullptr;
  std::size_t size = 0;  // of a whole object of the class; set with `add`
  std::size_t index = 0;  // its place among its registry's classes, for lists kept per class
};

// A settings-asset class as asset files name it.
struct SettingsAssetType {
  std::string name;
  std::type_index type = typeid(void);
  std::shared_ptr<SettingsAsset> (*make)() = nullptr;
};

// The classes scene files and asset files may name, per engine. The engine's own UI classes are there
// from the start; each library registers its own at start-up.
class TypeRegistry : public EngineExtension {
 public:
  TypeRegistry();
  static TypeRegistry& Current();

  template <class T> void RegisterComponent(std::string name = ShortTypeName(typeid(T))) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType type{std::move(name), typeid(T), nullptr,
                       [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      type.add = [](SceneObject& o) -> Component& { return o.AddComponent<T>(); };
      type.size = sizeof(T);
    }
    Add(std::move(type));
  }

  // For classes that several libraries name, in either order: the first registration of a name holds.
  template <class T> void RegisterComponentOnce(std::string name = ShortTypeName(typeid(T))) {
    if (FindComponent(name) == nullptr) RegisterComponent<T>(std::move(name));
  }

  template <class T> void RegisterSettingsAsset(std::string name = ShortTypeName(typeid(T))) {
    static_assert(std::is_base_of_v<SettingsAsset, T>);
    SettingsAssetType type{std::move(name), typeid(T), nullptr};
    if constexpr (!std::is_abstract_v<T>) type.make = []() -> std::shared_ptr<SettingsAsset> { return std::make_shared<T>(); };
    AddAsset(std::move(type));
  }

  const ComponentType* FindComponent(std::string_view name) const;
  const ComponentType* FindComponent(std::type_index type) const;
  // The same, remembered by the type's address: copying a template looks up every component's class.
  const ComponentType* FindComponent(const std::type_info& type) const;
  const SettingsAssetType* FindSettingsAsset(std::string_view name) const;

 private:
  void Add(ComponentType type);
  void AddAsset(SettingsAssetType type);

  std::vector<std::unique_ptr<ComponentType>> components_;
  std::unordered_map<std::string, const ComponentType*> componentsByName_;
  std::unordered_map<std::type_index, const ComponentType*> componentsByType_;
  mutable std::unordered_map<const std::type_info*, const ComponentType*> componentsByTypeAddress_;
  std::vector<std::unique_ptr<SettingsAssetType>> assets_;
  std::unordered_map<std::string, const SettingsAssetType*> assetsByName_;
};

// Registers the engine's own component classes (UI widgets, layout, event system).
void RegisterEngineComponents(TypeRegistry& registry);

}  // namespace engine
