// The shared core's objects that a front end's scene files do not carry themselves.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvovr::app {

// The scene text of the objects of `coreFile` with only those of their components whose types none of
// `frontScenes` names, so that every manager exists once; an object left without components goes.
// (A kept component whose field names one that went makes the scene's load fail, saying so.) Empty
// (and `error`) when a file cannot be read as a scene.
std::optional<std::string> CoreObjectsLacking(const std::filesystem::path& coreFile,
                                              const std::vector<std::filesystem::path>& frontScenes,
                                              std::string& error);

}  // namespace orvovr::app
