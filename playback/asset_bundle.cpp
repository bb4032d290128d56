#include "playback/asset_bundle.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "playback/scene_manager_base_scenes.h"

namespace OrvoVRPlayer::Bundles {

using KestrionCommons::Utils::BuildScenes;

// Scene name -> (path, scene-file text).
struct AssetBundle::Scenes {
  std::map<std::string, std::pair<std::string, std::string>> byName;
};

std::shared_ptr<AssetBundle> AssetBundle::Load(std::string_view text, std::string& error) {
  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  const auto format = file.find("orvoBundle");
  if (format == file.end() || !format->is_number_integer() || *format != kFormat) {
    error = "not a content bundle of format " + std::to_string(kFormat);
    return nullptr;
  }
  const auto list = file.find("scenes");
  if (list == file.end() || !list->is_array()) {
    error = "no scene list";
    return nullptr;
  }
  auto scenes = std::make_shared<Scenes>();
  auto bundle = std::make_shared<AssetBundle>();
  for (const auto& entry : *list) {
    const auto path = entry.is_object() ? entry.find("path") : entry.end();
    const auto scene = entry.is_object() ? entry.find("scene") : entry.end();
    if (!entry.is_object() || path == entry.end() || !path->is_string() || scene == entry.end() || !scene->is_object()) {
      error = "a scene entry needs a text \"path\" and an object \"scene\"";
      return nullptr;
    }
    const std::string& scenePath = path->get_ref<const std::string&>();
    const std::string name = BuildScenes::SceneNameOf(scenePath);
    if (name.empty()) {
      error = "scene path \"" + scenePath + "\" names no scene";
      return nullptr;
    }
    if (BuildScenes::Current().Contains(name)) {
      error = "scene " + name + " would replace the app's own";
      return nullptr;
    }
    if (!scenes->byName.emplace(name, std::make_pair(scenePath, scene->dump())).second) {
      error = "scene " + name + " is in the bundle twice";
      return nullptr;
    }
    bundle->paths_.push_back(scenePath);
  }
  bundle->scenes_ = scenes;
  for (const auto& [name, scene] : scenes->byName) {
    const std::weak_ptr<const Scenes> source = scenes;
    engine::SceneManager::RegisterBuilder(name, [source, name = name](engine::Scene& target) {
      const auto loaded = source.lock();
      if (!loaded) {
        engine::Log::Error("Scene " + name + " couldn't be loaded because its bundle is not loaded");
        return;
      }
      const auto& [path, text] = loaded->byName.at(name);
      std::string why;
      if (!engine::SceneFile::LoadText(text, path, target, why)) engine::Log::Error(why);
    });
  }
  return bundle;
}

void AssetBundle::Unload() { scenes_.reset(); }

}  // namespace OrvoVRPlayer::Bundles
