// The app's data, cache and config folders.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The running engine's folders. Preferences and secrets live in configPath(), outside the data
// folder, which the file store may empty.
class AppPaths {
 public:
  static std::filesystem::path persistentDataPath();
  static std::filesystem::path temporaryCachePath();
  static std::filesystem::path configPath();

  // The XDG default for one kind ("data", "cache" or "config") and a product name.
  static std::filesystem::path XdgDefault(const char* kind, const std::string& productName);
};

}  // namespace engine
