/*
 * Holds pixel memory, textures and sprites, and picks the decoder for a picture. LoadImage
 * recognises the format from the leading bytes, decodes into a separate picture and takes it over
 * only on success. The decoders call SizeRefusal once they know the size from the header, before
 * they allocate pixels.
 */
#include "engine/services/texture.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "engine/services/texture_codec.h"

namespace engine {

namespace {
// Both allocate and deallocate choose their branch by this threshold, so they must keep comparing
// the same byte count with it.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
}

template <class T>
T* PixelAllocator<T>::allocate(std::size_t n) {
  std::size_t bytes = n * sizeof(T);
  if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
  // Rounds up to whole huge pages, since the size given to aligned_alloc should be a multiple of
  // the alignment: 3,000,000 bytes become 4,194,304.
  std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, rounded);
  if (!memory) throw std::bad_alloc();
  ::madvise(memory, rounded, MADV_HUGEPAGE);
  return static_cast<T*>(memory);
}

template <class T>
void PixelAllocator<T>::deallocate(T* p, std::size_t n) {
  // The size tells which allocation function was used, so n must be the count that was passed to
  // allocate.
  if (n * sizeof(T) < kHugePage) {
    ::operator delete(p);
  } else {
    std::free(p);
  }
}

// The member bodies are visible only here, so each element type in use needs an instantiation in
// this file.
template struct PixelAllocator<std::uint8_t>;

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0xFF) {}

Texture::Texture(int width, int height, PixelBuffer rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  // Makes the buffer match the size: missing bytes become 0xFF, surplus ones are cut off.
  pixels_.resize(static_cast<std::size_t>(width) * height * 4, 0xFF);
}

Texture::Texture(int width, int height, const std::vector<std::uint8_t>& rgba)
    : Texture(width, height, PixelBuffer(rgba.begin(), rgba.end())) {}

bool Texture::LoadImage(std::string_view bytes, std::string* error, const PictureLimits& limits) {
  texture_codec::Picture picture;
  std::string reason;
  bool decoded = false;
  if (texture_codec::LooksLikePng(bytes)) {
    decoded = texture_codec::DecodePng(bytes, limits, picture, reason);
  } else if (texture_codec::LooksLikeJpeg(bytes)) {
    decoded = texture_codec::DecodeJpeg(bytes, limits, picture, reason);
  } else {
    reason = "The data is neither a PNG nor a JPEG picture";
  }
  if (!decoded) {
    if (error) *error = std::move(reason);
    return false;
  }
  width_ = picture.width;
  height_ = picture.height;
  pixels_ = std::move(picture.rgba);
  return true;
}

std::string Texture::EncodeToPNG() const {
  std::string out;
  // A failed encode may leave a partly filled string, which would break the promise that empty
  // means failure.
  if (!texture_codec::EncodePng(width_, height_, pixels_, out)) out.clear();
  return out;
}

Sprite::Sprite(std::shared_ptr<Texture> texture, TextureRect rect, TexturePoint pivot)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, TexturePoint pivot) {
  // Read the size before the pointer is moved below. A null texture gives an empty region.
  TextureRect whole{0, 0, static_cast<float>(texture ? texture->width() : 0),
                    static_cast<float>(texture ? texture->height() : 0)};
  return std::make_shared<Sprite>(std::move(texture), whole, pivot);
}

namespace texture_codec {

// An empty result means the size is accepted. The limit is inclusive: with maxSide 16384, a side
// of 16384 passes and 16385 is refused.
std::string SizeRefusal(std::uint64_t width, std::uint64_t height, const PictureLimits& limits) {
  if (width == 0 || height == 0) return "The picture has no pixels";
  if (width > static_cast<std::uint64_t>(limits.maxSide) || height > static_cast<std::uint64_t>(limits.maxSide)) {
    return "The picture is " + std::to_string(width) + "x" + std::to_string(height) + ", above the limit of " +
           std::to_string(limits.maxSide) + " pixels a side";
  }
  return {};
}

}  // namespace texture_codec
}  // namespace engine
