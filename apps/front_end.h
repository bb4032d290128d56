// The front ends the app can show: their scene files, their window and what the engine needs for them.
#pragma once

#include <filesystem>
#include <vector>

#include "apps/app_options.h"
#include "engine/window/window.h"

namespace engine {
class TypeRegistry;
}

namespace orvovr::app {

struct FrontEnd {
  Front front;
  engine::WindowOptions window;             // its shape also sizes the headless screen
  std::vector<std::filesystem::path> scenes;  // loaded in order into the app's scene
  std::filesystem::path loader;               // the "Loader" scene, shown while a scenario opens or closes
  std::filesystem::path assets;               // the asset root the scenes name their theme and sounds under
};

// The front end with its scene files under the shipped scene folder, and the assets shipped beside it.
FrontEnd FrontEndOf(Front front, const std::filesystem::path& scenesFolder);

// Registers the component classes the front end's scene files name.
void RegisterFrontEndTypes(Front front, engine::TypeRegistry& registry);

// Readies the engine before the scenes load: the asset root, and the headset's front end runs on the
// simulated headset.
void PrepareFrontEnd(const FrontEnd& frontEnd);

}  // namespace orvovr::app
