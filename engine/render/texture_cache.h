// GL textures of the engine's pictures, uploaded once and freed when the picture goes.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/gl.h"
#include "engine/services/texture.h"

namespace engine::render {

// Keyed by the picture; holds it weakly, so a scene or cache stays the picture's only owner.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture of the picture (uploaded on first use), with linear filtering and the given wrap.
  GLuint Get(const std::shared_ptr<const Texture>& picture, GLint wrapS = GL_CLAMP_TO_EDGE);
  // Frees the textures of pictures nobody holds any more.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Texture> picture;
    GLuint id = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

// Uploads RGBA pixels (top row first) into a bound 2D texture.
void UploadRgba(const Texture& picture);

}  // namespace engine::render
