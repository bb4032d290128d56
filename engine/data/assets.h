// The app's assets by name: pictures, clips, settings.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/data/assets_kinds.h"
#include "engine/core/extension.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"

namespace engine {

class Engine;

// The app's assets by name: a name is a path under the asset folder without its extension ("sprites/logo"
// for sprites/logo.png). Each kind has its file forms:
//   Sprite, Texture    .png .jpg .jpeg
//   TextAsset          .txt .json .csv .xml .bytes
//   Font               .ttf .otf
//   AudioClip          .wav .ogg .mp3 .flac (decoded whole)
//   StyledFont         .font.json       {"font": "fonts/Roboto", "material": "materials/roboto"}
//   Material           .material.json   {"shader": "...", "keywords": [...], "floats": {...}, "mainTexture": "..."}
//   Mesh               built in only    "builtin/Quad", "builtin/Plane", "builtin/Cube", "builtin/InsideSphere"
//   settings assets    .asset.json      {"type": "ClassName", "fields": {...}}
// An asset is loaded once and kept; the registry answers which loaded assets are of a type.
class Assets : public EngineExtension {
 public:
  explicit Assets(Engine& engine);
  ~Assets() override;
  static Assets& Current();

  void SetRoot(std::filesystem::path folder) { root_ = std::move(folder); }
  const std::filesystem::path& root() const { return root_; }

  // The asset, loaded now if it is not yet; nullptr (and `error` set, or logged) when it cannot be.
  template <class T> std::shared_ptr<T> Load(std::string_view name, std::string* error = nullptr);
  // Every asset of the kind in the folder (not below it), in file-name order.
  template <class T> std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder);
  // Every loaded asset of type T (settings assets: of T or a class derived from it), in load order.
  template <class T> std::vector<std::shared_ptr<T>> FindObjectsOfType() const;
  // Adds an asset made in code under a name.
  template <class T> void Add(std::string name, std::shared_ptr<T> asset);

  // Type-erased form used by scene loading.
  const AssetEntry* LoadEntry(std::type_index type, std::string_view name, std::string& error);

 private:
  struct Kind {
    std::vector<std::string> extensions;
    // A kind without extensions is built in: `load` gets an empty path and makes the asset from its name.
    std::function<bool(const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error)> load;
  };
  void AddKinds();
  const Kind* KindFor(std::type_index type) const;
  const AssetEntry* Find(std::type_index type, std::string_view name) const;
  const AssetEntry* Keep(AssetEntry entry);
  bool LoadSettings(const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error);
  template <class T> static bool Matches(const AssetEntry& entry);

  std::filesystem::path root_;
  std::unordered_map<std::type_index, Kind> kinds_;
  Kind settingsKind_;
  std::vector<std::unique_ptr<AssetEntry>> loaded_;
  std::unordered_set<std::string> loading_;  // settings assets being read, against reference cycles
};

template <class T> bool Assets::Matches(const AssetEntry& entry) {
  if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Object, T>) {
    if (entry.object) return dynamic_cast<T*>(entry.object.get()) != nullptr;
  }
  return entry.type == std::type_index(typeid(T));
}

template <class T> std::shared_ptr<T> Assets::Load(std::string_view name, std::string* error) {
  std::string why;
  const AssetEntry* entry = LoadEntry(typeid(T), name, why);
  if (entry == nullptr || !Matches<T>(*entry)) {
    if (entry != nullptr) why = "the asset \"" + std::string(name) + "\" is not a " + ShortTypeName(typeid(T));
    if (error) *error = why;
    else Log::Error(why);
    return nullptr;
  }
  if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Object, T>) {
    if (entry->object) return std::dynamic_pointer_cast<T>(entry->object);
  }
  return std::static_pointer_cast<T>(entry->asset);
}

template <class T> std::vector<std::shared_ptr<T>> Assets::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<T>> found;
  const Kind* kind = KindFor(typeid(T));
  std::filesystem::path dir = root_ / std::filesystem::path(std::string(folder));
  std::error_code ec;
  if (kind == nullptr || !std::filesystem::is_directory(dir, ec)) return found;
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
    if (!item.is_regular_file(ec)) continue;
    std::string file = item.path().filename().string();
    for (const std::string& ext : kind->extensions) {
      if (file.size() > ext.size() && file.ends_with(ext)) {
        std::string stem = file.substr(0, file.size() - ext.size());
        names.push_back(folder.empty() ? stem : std::string(folder) + "/" + stem);
        break;
      }
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    if (auto asset = Load<T>(name)) found.push_back(std::move(asset));
  }
  return found;
}

template <class T> std::vector<std::shared_ptr<T>> Assets::FindObjectsOfType() const {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& entry : loaded_) {
    if (!Matches<T>(*entry)) continue;
    if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Object, T>) {
      if (entry->object) {
        found.push_back(std::dynamic_pointer_cast<T>(entry->object));
        continue;
      }
    }
    found.push_back(std::static_pointer_cast<T>(entry->asset));
  }
  return found;
}

template <class T> void Assets::Add(std::string name, std::shared_ptr<T> asset) {
  AssetEntry entry{std::move(name), typeid(T), asset, nullptr};
  if constexpr (std::is_base_of_v<Object, T>) entry.object = asset;
  Keep(std::move(entry));
}

}  // namespace engine
