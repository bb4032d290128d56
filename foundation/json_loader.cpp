/*
 * Turns a path into an asset name and returns that asset's text.
 */
#include "foundation/json_loader.h"

#include "engine/data/assets.h"

namespace KestrionCommons::Utils {

std::string JSONLoader::LoadResourceTextfile(std::string_view path) {
  std::string name(path);
  // The search resumes where it erased, so "a.json.json" becomes "a".
  for (std::size_t at = name.find(".json"); at != std::string::npos; at = name.find(".json", at)) name.erase(at, 5);
  const auto text = engine::Assets::Current().Load<engine::TextAsset>(name);
  return text ? text->text() : std::string();
}

}  // namespace KestrionCommons::Utils
