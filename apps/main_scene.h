#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "apps/app_configuration.h"
#include "apps/front_end.h"
#include "apps/script.h"

namespace engine {
class TypeRegistry;
}

namespace orvovr::app {

// The component classes the shipped scene files of the shared core and the front end name.
void RegisterAppTypes(Front front, engine::TypeRegistry& registry);

// What the "Main" scene is built with.
struct MainSceneSetup {
  FrontEnd frontEnd;
  std::filesystem::path coreFile;     // the shared core's managers, for those the front end lacks
  std::filesystem::path backendFile;  // read by the backend's configuration component
  AppConfiguration configuration;
  std::optional<Script> script;       // a driver is added when given
};

// Makes the builder of "Main": the shared core's managers the front end's scenes do not carry, then
// the front end's scenes, all configured before any of their components is created; the front end's
// "Loader" scene file is registered beside it.
// A scene file or configuration that cannot be used is told on the console and ends the app (exit code 2).
void RegisterMainScene(MainSceneSetup setup);

}  // namespace orvovr::app
