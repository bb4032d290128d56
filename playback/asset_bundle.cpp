/*
 * Turns the text of a content bundle into scenes that the engine can load by name. Load checks the
 * whole text before it registers the first scene builder, so a refused bundle leaves no builder
 * behind. The builders hold the parsed scenes weakly while the bundle holds them strongly, so
 * Unload disables them all by letting go. When a scene opens, its builder loads the stored text
 * and then places the models from the unpacked files.
 */
#include "playback/asset_bundle.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "playback/bundle_files.h"
#include "playback/bundle_model.h"
#include "playback/scene_manager_base_scenes.h"

namespace OrvoVRPlayer::Bundles {

using KestrionCommons::Utils::BuildScenes;

// Scene name -> (path, scene-file text), and the files the scenes use.
struct AssetBundle::Scenes {
  // Keyed by name because scenes are loaded by name, which also exposes two paths that end in the
  // same one.
  std::map<std::string, std::pair<std::string, std::string>> byName;
  // Null for a bundle without files; each user of it has to check.
  std::unique_ptr<BundleFiles> files;
};

namespace {

// The model paths that the scene's objects place, at any depth.
void PlacedModels(const nlohmann::json& objects, std::vector<std::string>& paths) {
  if (!objects.is_array()) return;
  for (const auto& object : objects) {
    // Asking a JSON value that is not an object for a member throws, so such entries are skipped
    // first.
    if (!object.is_object()) continue;
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (!component.is_object() || component.value("type", "") != "BundleModel") continue;
      const auto fields = component.value("fields", nlohmann::json::object());
      // A missing path, or one that is not text, is recorded as an empty string instead of being
      // skipped, so Load still checks that component.
      paths.push_back(fields.is_object() && fields.contains("path") && fields["path"].is_string()
                          ? fields["path"].get<std::string>()
                          : std::string());
    }
    if (object.contains("children")) PlacedModels(object["children"], paths);
  }
}

// Places the scene's models; on a failure the scene's objects go again and the scene stays empty.
void PlaceModels(engine::Scene& target, const BundleFiles* files, const std::string& name) {
  // All models are collected before the first is placed, so placing cannot disturb the walk over
  // the tree. The argument true includes inactive objects.
  std::vector<BundleModel*> models;
  for (engine::SceneObject* root : target.GetRootObjects()) {
    for (BundleModel* model : root->GetComponentsInChildren<BundleModel>(true)) models.push_back(model);
  }
  for (BundleModel* model : models) {
    // Used when files is null; otherwise Place supplies the reason.
    std::string why = "the bundle holds no files";
    if (files && model->Place(*files, why)) continue;
    engine::Log::Error("Scene " + name + " couldn't be opened: " + why);
    for (engine::SceneObject* root : target.GetRootObjects()) engine::DestroyImmediate(*root);
    // The collected pointers belong to objects that were just destroyed, so the loop must not go
    // on.
    return;
  }
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::Load(std::string_view text, std::string& error) {
  // The last argument turns exceptions off: bad text gives a discarded value, tested on the next
  // line.
  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  const auto format = file.find("orvoBundle");
  // The type is tested before the value, so with kFormat at 2 the numbers 1 and 2 pass, while 0,
  // 3, 1.5 and the text "2" are refused.
  if (format == file.end() || !format->is_number_integer() || *format < 1 || *format > kFormat) {
    error = "not a content bundle of format 1 to " + std::to_string(kFormat);
    return nullptr;
  }
  const auto list = file.find("scenes");
  if (list == file.end() || !list->is_array()) {
    error = "no scene list";
    return nullptr;
  }
  auto scenes = std::make_shared<Scenes>();
  auto bundle = std::make_shared<AssetBundle>();
  // The files are optional, also in format 2.
  if (const auto files = file.find("files"); files != file.end()) {
    if (*format < 2) {
      error = "a bundle of format 1 carries no files";
      return nullptr;
    }
    std::string why;
    scenes->files = BundleFiles::Unpack(*files, why);
    if (!scenes->files) {
      error = why;
      return nullptr;
    }
  }
  for (const auto& entry : *list) {
    const auto path = entry.is_object() ? entry.find("path") : entry.end();
    const auto scene = entry.is_object() ? entry.find("scene") : entry.end();
    // For an entry that is not an object both iterators are mere placeholders, so that test stands
    // first and keeps them from being read.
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
    // Builders are found by name alone, so a name that the app's build already uses is refused.
    if (BuildScenes::Current().Contains(name)) {
      error = "scene " + name + " would replace the app's own";
      return nullptr;
    }
    // emplace keeps the first entry and reports the clash: "A/Farm.scene.json" and
    // "B/Farm.scene.json" both give Farm, and the second is refused.
    if (!scenes->byName.emplace(name, std::make_pair(scenePath, scene->dump())).second) {
      error = "scene " + name + " is in the bundle twice";
      return nullptr;
    }
    std::vector<std::string> models;
    if (scene->contains("objects")) PlacedModels((*scene)["objects"], models);
    for (const std::string& model : models) {
      // A bundle without files is refused as soon as one of its scenes places a model.
      if (!scenes->files || !scenes->files->HoldsModel(model)) {
        error = "scene " + name + " places a model the bundle does not hold: \"" + model + "\"";
        return nullptr;
      }
    }
    // Keeps the order of the file, while byName is sorted by name.
    bundle->paths_.push_back(scenePath);
  }
  bundle->scenes_ = scenes;
  for (const auto& [name, scene] : scenes->byName) {
    // A strong pointer here would keep the scenes and files alive inside the engine after Unload.
    const std::weak_ptr<const Scenes> source = scenes;
    engine::SceneManager::RegisterBuilder(name, [source, name = name](engine::Scene& target) {
      // Held until the builder returns, so the text and files stay valid even if the bundle is
      // unloaded meanwhile.
      const auto loaded = source.lock();
      if (!loaded) {
        engine::Log::Error("Scene " + name + " couldn't be loaded because its bundle is not loaded");
        return;
      }
      const auto& [path, text] = loaded->byName.at(name);
      std::string why;
      if (!engine::SceneFile::LoadText(text, path, target, why)) {
        engine::Log::Error(why);
        return;
      }
      PlaceModels(target, loaded->files.get(), name);
    });
  }
  return bundle;
}

// A second call does nothing. The paths are kept, so GetAllScenePaths still answers afterwards.
void AssetBundle::Unload() { scenes_.reset(); }

// Also empty once the bundle is unloaded.
std::filesystem::path AssetBundle::FilesFolder() const {
  return scenes_ && scenes_->files ? scenes_->files->folder() : std::filesystem::path();
}

}  // namespace OrvoVRPlayer::Bundles
