// Pictures on disk as textures, and textures as whole-picture sprites.
#pragma once

#include <memory>
#include <string>

#include "engine/services/texture.h"

class TextureUtilities {
 public:
  // Null for a missing or undecodable file, after a log line.
  static std::shared_ptr<engine::Texture> loadPhotoToTexture(const std::string& filePath);
  static std::shared_ptr<engine::Sprite> TextureToSprite(std::shared_ptr<engine::Texture> texture, engine::TexturePoint pivot);
};
