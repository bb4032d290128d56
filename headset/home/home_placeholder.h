// The home sphere's picture before any background is chosen: a dark sky over a darker floor.
#pragma once

namespace OrvoVRPlayer {

// The asset name the headset's scene gives the placeholder.
inline constexpr const char* kHomePlaceholder = "headset/home-placeholder";

// Adds the picture, made here rather than shipped as a file, to the current engine's assets.
void AddHomePlaceholder();

}  // namespace OrvoVRPlayer
