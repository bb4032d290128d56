// What an app needs to run the phone front end: its component classes and its scene files.
#pragma once

#include <filesystem>

namespace engine {
class TypeRegistry;
}

namespace OrvoMobilePlayer::UI {

// Registers every component class the phone's scene files name.
void RegisterPhoneTypes(engine::TypeRegistry& registry);

// The folder of the phone's scene files (the asset folder their includes are read from) and its main
// scene file in it.
inline constexpr const char* kPhoneMainScene = "Phone.json";
std::filesystem::path PhoneMainSceneFile(const std::filesystem::path& scenesFolder);

}  // namespace OrvoMobilePlayer::UI
