/*
 * Turns the argument list into an AppOptions in one left-to-right pass that ends at the first
 * argument it cannot use. The result holds either the options or an error text, so a caller checks
 * `options` before reading it. Paths are kept as typed, without a look at the disk, and a later
 * flag overwrites what an earlier one set.
 */
#include "apps/app_options.h"

namespace orvovr::app {

const char* Usage() {
  return "usage: orvovr [--front phone|headset] [--config FILE] [--backend URL] [--home DIR]\n"
         "              [--data-dir DIR] [--cache-dir DIR] [--config-dir DIR] [--script FILE]\n"
         "              [--log FILE|-] [--headless] [--screenshot FILE]\n"
         "  --front NAME    the phone (default) or the headset front end, on the shared core\n"
         "  --config FILE   backend endpoints, bucket, web API key, analytics address, probe page (JSON)\n"
         "  --backend URL   serve every endpoint from one base, e.g. the local backend's first output line\n"
         "  --home DIR      DIR/data, DIR/cache and DIR/config instead of the XDG folders\n"
         "  --script FILE   drive the app from a script (taps, typing, pointing, sign-in, download, play, quit)\n"
         "  --log FILE      where the core's log lines go (default: orvovr.log in the cache folder)\n"
         "  --headless      no window, no sound (also when there is no display)\n"
         "  --screenshot FILE  write the last drawn frame as PNG when the app stops\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  AppOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }
    if (flag == "--headless") {
      options.headless = true;
      continue;
    }
    // Flags past this point take a value, and that is checked before the name: a final
    // --fullscreen gives "--fullscreen needs a value", while --fullscreen 1 gets as far as
    // "unknown option --fullscreen". A flag without a value belongs above this line.
    if (i + 1 >= args.size()) return {std::nullopt, flag + " needs a value"};
    const std::string& value = args[++i];
    // An empty path in AppOptions stands for the default, so an empty value is refused;
    // value.back() below relies on this too.
    if (value.empty()) return {std::nullopt, flag + " needs a value"};
    if (flag == "--front") {
      if (value == "phone") {
        options.front = Front::Phone;
      } else if (value == "headset") {
        options.front = Front::Headset;
      } else {
        return {std::nullopt, "--front is phone or headset, not " + value};
      }
    } else if (flag == "--config") {
      options.configFile = value;
    } else if (flag == "--backend") {
      options.backendUrl = value.back() == '/' ? value : value + "/";
    } else if (flag == "--home") {
      // Replaces all three folders, so the order counts: --cache-dir /c --home /h ends with
      // /h/cache, the reverse order with /c.
      const std::filesystem::path home = value;
      options.dataDir = home / "data";
      options.cacheDir = home / "cache";
      options.configDir = home / "config";
    } else if (flag == "--data-dir") {
      options.dataDir = value;
    } else if (flag == "--cache-dir") {
      options.cacheDir = value;
    } else if (flag == "--config-dir") {
      options.configDir = value;
    } else if (flag == "--script") {
      options.scriptFile = value;
    } else if (flag == "--log") {
      options.logFile = value;
    } else if (flag == "--screenshot") {
      options.screenshotFile = value;
    } else {
      return {std::nullopt, "unknown option " + flag};
    }
  }
  // Runs after the loop, so it judges the last --backend given; rfind from position 0 matches only
  // at the start.
  if (!options.backendUrl.empty() && options.backendUrl.rfind("http://", 0) != 0 &&
      options.backendUrl.rfind("https://", 0) != 0) {
    return {std::nullopt, "--backend needs an http:// or https:// address"};
  }
  return {std::move(options), {}};
}

}  // namespace orvovr::app
