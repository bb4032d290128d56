#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "apps/app_configuration.h"
#include "apps/script.h"

namespace engine {
class TypeRegistry;
}

namespace orvovr::app {

// The component classes the shipped scene files name.
void RegisterAppTypes(engine::TypeRegistry& registry);

// What the "Main" scene is built with.
struct MainSceneSetup {
  std::filesystem::path sceneFile;    // the shipped scene data
  std::filesystem::path backendFile;  // read by the backend's configuration component
  AppConfiguration configuration;
  std::optional<Script> script;       // a driver is added when given
};

// Makes the builder of "Main": the scene file's managers, configured before any of them is created.
// A scene file or configuration that cannot be used is told on the console and ends the app (exit code 2).
void RegisterMainScene(MainSceneSetup setup);

}  // namespace orvovr::app
