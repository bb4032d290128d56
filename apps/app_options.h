#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvovr::app {

// The front end the app shows: its scenes, its window and its way of pointing.
enum class Front { Phone, Headset };

// What the command line asks for. Empty folders mean the XDG defaults.
struct AppOptions {
  Front front = Front::Phone;
  std::filesystem::path configFile;  // empty: the configuration shipped beside the executable
  std::string backendUrl;            // every service root from this one base when given
  std::filesystem::path dataDir, cacheDir, configDir;
  std::filesystem::path scriptFile;
  std::filesystem::path logFile;     // empty: orvovr.log in the cache folder; "-": standard error
  bool headless = false;             // no window even when a display is there
  std::filesystem::path screenshotFile;  // the last drawn frame, written as PNG when the app stops
  bool help = false;
};

struct ParsedOptions {
  std::optional<AppOptions> options;
  std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace orvovr::app
