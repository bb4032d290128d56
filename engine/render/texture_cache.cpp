/*
 * Keeps one GL texture per picture, found by the picture's address and confirmed through a weak
 * pointer. Get() uploads on a miss and leaves the texture bound to the active unit, while Sweep()
 * deletes those whose pictures have expired. The GL context must be current for all of this, the
 * destructor included.
 */
#include "engine/render/texture_cache.h"

namespace engine::render {

void UploadRgba(const Texture& picture) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Unpack state outlives each upload, so it is set again here; 0 means rows exactly as long as
  // the picture is wide.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.pixels().data());
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
}

GLuint TextureCache::Get(const std::shared_ptr<const Texture>& picture, GLint wrapS) {
  auto found = entries_.find(picture.get());
  // The same address may come back for a new picture once the old one is gone.
  if (found != entries_.end() && found->second.picture.lock() == picture) {
    glBindTexture(GL_TEXTURE_2D, found->second.id);
    // Wrapping belongs to the texture, so an earlier caller may have left another mode on it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    return found->second.id;
  }
  GLuint id = 0;
  if (found != entries_.end()) {
    // The expired picture's texture name is taken over and refilled; a new name would leak the old
    // one when the entry is overwritten.
    id = found->second.id;
  } else {
    glGenTextures(1, &id);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  UploadRgba(*picture);
  entries_[picture.get()] = Entry{picture, id};
  return id;
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
