// The pictures of the videos a frame draws: each player's planes uploaded once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/surface.h"
#include "engine/render/texture_cache.h"
#include "engine/render/video_planes.h"

namespace engine {
class MediaPlayer;
}

namespace engine::render {

class VideoSurfaces {
 public:
  explicit VideoSurfaces(TextureCache& textures) : textures_(textures) {}

  // Fills the picture of `surface` with the player's current picture: its decoded planes when the GPU can
  // convert them, else an RGBA picture. False before the player has a picture.
  bool Picture(MediaPlayer& player, Surface& surface);
  // Lets go of the planes of players that are gone or were not drawn this frame.
  void EndFrame();

 private:
  struct Entry {
    Ref<MediaPlayer> player;
    std::unique_ptr<VideoPlanes> planes;
    bool used = false;
  };
  TextureCache& textures_;
  std::vector<Entry> entries_;
};

}  // namespace engine::render
