/*
 * Reads a picture file into a texture and wraps a texture in a sprite covering all of it, with
 * null standing for failure in both steps, so the result of the first can go straight into the
 * second.
 */
#include "playback/device/texture_utilities.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

std::shared_ptr<engine::Texture> TextureUtilities::loadPhotoToTexture(const std::string& filePath) {
  // With an error code the check reports trouble as false instead of throwing. A directory also
  // ends here.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(filePath, ec)) {
    engine::Log::Info(filePath + " does not exist");
    return nullptr;
  }
  std::ifstream in(filePath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = std::make_shared<engine::Texture>(8, 8);
  std::string error;
  if (!texture->LoadImage(bytes, &error)) {
    engine::Log::Warning(filePath + " is not a picture: " + error);
    return nullptr;
  }
  return texture;
}

std::shared_ptr<engine::Sprite> TextureUtilities::TextureToSprite(std::shared_ptr<engine::Texture> texture,
                                                                  engine::TexturePoint pivot) {
  if (!texture) return nullptr;
  // The size is read before the texture is moved into the sprite below.
  const engine::TextureRect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return std::make_shared<engine::Sprite>(std::move(texture), whole, pivot);
}
