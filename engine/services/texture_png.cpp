/*
 * Reads and writes PNG data through libpng's simplified API, with tightly packed 8-bit RGBA on the
 * memory side. Decoding has two stages, header then pixels, and the size check sits between them.
 * Encoding asks for the size first and then writes.
 */
#include <png.h>

#include <cstring>

#include "engine/services/texture_codec.h"

namespace engine::texture_codec {

bool LooksLikePng(std::string_view bytes) {
  return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

bool DecodePng(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error) {
  png_image image;
  // The simplified API expects a zeroed struct with only the version set before reading begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("The PNG picture cannot be read: ") + image.message;
    return false;
  }
  if (std::string refusal = SizeRefusal(image.width, image.height, limits); !refusal.empty()) {
    png_image_free(&image);
    error = refusal;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on the format, so the format has to be set first.
  PixelBuffer rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("The PNG picture is damaged or truncated: ") + image.message;
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(rgba);
  return true;
}

bool EncodePng(int width, int height, const PixelBuffer& rgba, std::string& out) {
  // libpng cannot see the buffer's length, so a short one would be read past its end. A 37x21
  // picture needs 3108 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) return false;
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return false;
  // The write stores the byte count it really used in size; trim the string to that.
  out.resize(size);
  return true;
}

}  // namespace engine::texture_codec
