// The detail's stand-in pictures, shown until a video's own thumbnail and author logo arrive.
#pragma once

namespace OrvoVRPlayer {

// The asset names the headset's scene gives them.
inline constexpr const char* kDefaultThumb = "headset/default-thumb";
inline constexpr const char* kAuthorDefaultLogo = "headset/author-default-logo";

// Adds the pictures, made here rather than shipped as files, to the current engine's assets.
void AddDetailPictures();

}  // namespace OrvoVRPlayer
