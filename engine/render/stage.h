// What the window draws behind the canvases: the 360 picture or video and how it is looked at.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/services/texture.h"

namespace engine {
class MediaPlayer;
}

namespace engine::render {

// How the two eyes' pictures share one equirectangular frame.
enum class PanoramaPacking { Mono, TopBottom, LeftRight };

// A look direction and lens, in the engine's conventions: yaw about Y (positive turns right), pitch about
// X (positive looks down), degrees; the field of view is vertical. The world's camera replaces it.
struct View {
  float yaw = 0;
  float pitch = 0;
  float fieldOfView = 60;
};

// The stage: an equirectangular picture or a playing video on the inward sphere around the viewer
// (its centre straight ahead at yaw 0), seen with one view, or with two eyes side by side (the phone's
// split-screen viewer, a headset), each eye drawn at the eye-texture scale and then filling its half.
struct Stage {
  std::shared_ptr<const Texture> panorama;
  Ref<MediaPlayer> video;  // drawn instead of `panorama` once it has a picture
  PanoramaPacking packing = PanoramaPacking::Mono;
  View view;
  bool twoEyes = false;
  float eyeTextureScale = 1;
  bool subtitles = true;  // the video's subtitle under the picture

  bool HasPanorama() const { return panorama != nullptr || video; }
};

}  // namespace engine::render
