// The headset front end's components by the names its scene files use, and its main scene.
#pragma once

#include "engine/data/type_registry.h"

namespace OrvoVRPlayer {

// The scene file the headset app loads first (under the app's scene folder).
inline constexpr const char* kHeadsetMainScene = "headset_main.scene.json";

void RegisterHeadsetTypes(engine::TypeRegistry& registry);

// Puts the headset's static state back to how the program starts (for tests).
void ResetHeadsetStatics();

}  // namespace OrvoVRPlayer
