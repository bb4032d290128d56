/*
 * Answers where the app keeps its files. The three getters read the folder options of the current
 * engine at the time of the call, so an Engine has to exist first. XdgDefault needs no engine: it
 * works out a folder from environment variables and the product name.
 */
#include "engine/services/app_paths.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

std::filesystem::path AppPaths::persistentDataPath() { return Engine::Current().options().dataFolder; }

std::filesystem::path AppPaths::temporaryCachePath() { return Engine::Current().options().cacheFolder; }

std::filesystem::path AppPaths::configPath() { return Engine::Current().options().configFolder; }

std::filesystem::path AppPaths::XdgDefault(const char* kind, const std::string& productName) {
  const std::string_view which = kind;
  // A kind other than "data" or "cache" is treated as config.
  const char* variable = which == "data" ? "XDG_DATA_HOME" : which == "cache" ? "XDG_CACHE_HOME" : "XDG_CONFIG_HOME";
  const char* fallback = which == "data" ? ".local/share" : which == "cache" ? ".cache" : ".config";
  // The XDG rules ignore relative values.
  if (const char* value = std::getenv(variable); value && value[0] == '/') {
    return std::filesystem::path(value) / productName;
  }
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the base is the system's temporary folder, so the result is still
  // absolute.
  const std::filesystem::path base = home && home[0] ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
  return base / fallback / productName;
}

}  // namespace engine
