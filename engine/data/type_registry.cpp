/*
 * Keeps the component and settings-asset classes that data may name and finds them by name or C++
 * type. The vectors own each entry through a unique_ptr and the maps hold plain pointers to it,
 * which stay valid as the vectors grow. The first registration of a name wins, and a lookup that
 * finds nothing returns null.
 */
#include "engine/data/type_registry.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

TypeRegistry::TypeRegistry() { RegisterEngineComponents(*this); }

TypeRegistry& TypeRegistry::Current() { return Engine::Current().Extension<TypeRegistry>(); }

void TypeRegistry::Add(ComponentType type) {
  if (componentsByName_.contains(type.name)) {
    Log::Error("The component type name \"" + type.name + "\" is registered twice; the first stays.");
    return;
  }
  // Taken before the push, so it equals the entry's position: the first class gets 0.
  type.index = components_.size();
  components_.push_back(std::make_unique<ComponentType>(std::move(type)));
  const ComponentType* added = components_.back().get();
  componentsByName_.emplace(added->name, added);
  // A class registered under two names is found by both, but emplace keeps the first entry for
  // lookups by type.
  componentsByType_.emplace(added->type, added);
}

void TypeRegistry::AddAsset(SettingsAssetType type) {
  if (assetsByName_.contains(type.name)) {
    Log::Error("The settings asset type name \"" + type.name + "\" is registered twice; the first stays.");
    return;
  }
  assets_.push_back(std::make_unique<SettingsAssetType>(std::move(type)));
  assetsByName_.emplace(assets_.back()->name, assets_.back().get());
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
  auto it = componentsByName_.find(std::string(name));
  return it == componentsByName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
  auto it = componentsByType_.find(type);
  return it == componentsByType_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(const std::type_info& type) const {
  // One class can have several type_info objects across shared libraries, so a miss by address
  // falls back to comparing types.
  if (auto it = componentsByTypeAddress_.find(&type); it != componentsByTypeAddress_.end()) return it->second;
  const ComponentType* found = FindComponent(std::type_index(type));
  // Only a hit is kept: a class registered later must still be found.
  if (found != nullptr) componentsByTypeAddress_.emplace(&type, found);
  return found;
}

const SettingsAssetType* TypeRegistry::FindSettingsAsset(std::string_view name) const {
  auto it = assetsByName_.find(std::string(name));
  return it == assetsByName_.end() ? nullptr : it->second;
}

}  // namespace engine
