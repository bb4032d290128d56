// The PNG and JPEG decoders behind Texture::LoadImage. Pictures are kept to 1024 pixels a side so
// that each input decodes quickly; the size checks run all the same.
#include <string>

#include "engine/services/texture.h"
#include "fuzz/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Texture texture(1, 1);
  std::string error;
  if (!texture.LoadImage(fuzz::AsText(data, size), &error, engine::PictureLimits{1024})) {
    if (texture.width() != 1 || texture.height() != 1) fuzz::Broken("a refused picture changed the texture");
    return 0;
  }
  const auto expected = static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
  if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().size() != expected) {
    fuzz::Broken("a decoded picture's pixels do not match its size");
  }
  return 0;
}
