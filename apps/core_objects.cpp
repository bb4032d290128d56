/*
 * Filters the core scene down to the components whose types the front end's scenes do not name.
 * CoreObjectsLacking first gathers the types from the front scenes, children included, then walks
 * the core's root objects and drops components of those types. A file that cannot be read as a
 * scene ends the work with an error text and no result.
 */
#include "apps/core_objects.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace orvovr::app {

namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> ReadScene(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  // Parsing without exceptions turns bad JSON into a discarded value, which is not an object, so
  // broken text and a wrong shape share one error.
  Json scene = Json::parse(in, nullptr, false);
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    error = file.string() + " is not a scene file";
    return std::nullopt;
  }
  return scene;
}

void CollectTypes(const Json& object, std::set<std::string>& types) {
  if (!object.is_object()) return;
  for (const Json& component : object.value("components", Json::array())) {
    if (component.is_object() && component.contains("type") && component["type"].is_string()) {
      types.insert(component["type"].get<std::string>());
    }
  }
  for (const Json& child : object.value("children", Json::array())) CollectTypes(child, types);
}

}  // namespace

std::optional<std::string> CoreObjectsLacking(const std::filesystem::path& coreFile,
                                              const std::vector<std::filesystem::path>& frontScenes,
                                              std::string& error) {
  std::set<std::string> carried;
  for (const auto& file : frontScenes) {
    const auto scene = ReadScene(file, error);
    if (!scene) return std::nullopt;
    for (const Json& object : (*scene)["objects"]) CollectTypes(object, carried);
  }
  auto core = ReadScene(coreFile, error);
  if (!core) return std::nullopt;
  Json lacking = Json::array();
  for (Json object : (*core)["objects"]) {
    Json kept = Json::array();
    for (const Json& component : object.value("components", Json::array())) {
      std::set<std::string> types;
      // Wrapping the component in an object of its own reuses the type check. The set then holds
      // at most one entry; a component without a text type yields none and is kept.
      CollectTypes(Json{{"components", Json::array({component})}}, types);
      if (types.empty() || !carried.contains(*types.begin())) kept.push_back(component);
    }
    // An object that had no components to begin with goes here too.
    if (kept.empty()) continue;
    object["components"] = kept;
    lacking.push_back(object);
  }
  return Json{{"objects", lacking}}.dump();
}

}  // namespace orvovr::app
