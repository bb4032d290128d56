#include "engine/render/video_surfaces.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
}

#include "engine/media/player.h"

namespace engine::render {

bool VideoSurfaces::Picture(MediaPlayer& player, Surface& surface) {
  const DecodedPicture* current = player.DecodedCurrent();
  if (!current) return false;
  if (current->frame && VideoPlanes::Supports(*current->frame)) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.player.Get() == &player; });
    if (found == entries_.end()) {
      entries_.push_back({Ref<MediaPlayer>(&player), std::make_unique<VideoPlanes>()});
      found = entries_.end() - 1;
    }
    found->used = true;
    // Uploaded once per picture, however many views draw it.
    found->planes->Upload(*current->frame);
    surface.planes = found->planes.get();
    surface.texture = 0;
    // The chroma planes are half as fine: staying inside an eye's part is measured in their texels.
    surface.width = (found->planes->width() + 1) / 2;
    surface.height = (found->planes->height() + 1) / 2;
    return true;
  }
  // Converted ahead by the decoder, or a pixel format the shader does not convert (made RGBA once).
  std::shared_ptr<const Texture> picture = current->texture ? current->texture : player.CurrentTexture();
  if (!picture) return false;
  surface.texture = textures_.Get(picture, GL_REPEAT);
  surface.planes = nullptr;
  surface.width = picture->width();
  surface.height = picture->height();
  return true;
}

void VideoSurfaces::EndFrame() {
  std::erase_if(entries_, [](const Entry& e) { return !e.used || !e.player.IsAlive(); });
  for (Entry& e : entries_) e.used = false;
}

}  // namespace engine::render
