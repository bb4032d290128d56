// JPEG and PNG decoding into textures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/texture.h"

namespace engine::texture_codec {

struct Picture {
  int width = 0;
  int height = 0;
  PixelBuffer rgba;
};

bool LooksLikePng(std::string_view bytes);
bool LooksLikeJpeg(std::string_view bytes);

// Each returns false with a reason and leaves `out` untouched when the bytes are no whole picture.
bool DecodePng(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error);
bool DecodeJpeg(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error);
bool EncodePng(int width, int height, const PixelBuffer& rgba, std::string& out);

std::string SizeRefusal(std::uint64_t width, std::uint64_t height, const PictureLimits& limits);

}  // namespace engine::texture_codec
