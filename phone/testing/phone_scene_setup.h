// Loads the phone's main scene wired to a local backend, for the tests and the benchmark.
#pragma once

#include <filesystem>
#include <string>

#include "localbackend/server.h"
#include "testing/ui_driver.h"

namespace phone_testing {

// Registers the shared core's and the phone's component types of the scene in the current engine.
void RegisterSceneTypes();
// Loads the scene file with the backend's endpoints (written to `configFile`) set before any component
// wakes; false with `error` set when it cannot.
bool LoadPhoneScene(testing_support::UiDriver& driver, const localbackend::Server& server, const std::string& bucket,
                    const std::filesystem::path& sceneFile, const std::filesystem::path& configFile, std::string& error);

}  // namespace phone_testing
