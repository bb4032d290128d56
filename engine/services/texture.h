// Pictures: decoded textures and sprites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Largest picture side accepted by decoding; checked from the header before any pixel is decoded.
struct PictureLimits {
  int maxSide = 16384;
};

// Pixel memory: large pictures are decoded straight into fresh pages, so filling them with zeros
// first (as a plain vector would) and mapping them in small pages are both skipped.
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(std::size_t n);
  void deallocate(T* p, std::size_t n);
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

using PixelBuffer = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// A picture in memory: 8-bit RGBA pixels, top row first.
class Texture {
 public:
  Texture(int width, int height);  // filled with opaque white
  Texture(int width, int height, PixelBuffer rgba);
  // Copies; prefer filling a PixelBuffer.
  Texture(int width, int height, const std::vector<std::uint8_t>& rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const PixelBuffer& pixels() const { return pixels_; }

  // Replaces size and pixels with the PNG or JPEG picture in `bytes`. On failure the texture is
  // left as it was, `error` (when given) says why, and false is returned.
  bool LoadImage(std::string_view bytes, std::string* error = nullptr, const PictureLimits& limits = {});

  // The picture as a PNG file (empty on an encoder failure).
  std::string EncodeToPNG() const;

 private:
  int width_;
  int height_;
  PixelBuffer pixels_;
};

struct TextureRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct TexturePoint {
  float x = 0, y = 0;
};

// The edges of a sprite that a sliced image keeps unstretched, in the sprite's pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// A region of a texture shown by UI elements (y from the texture's bottom row, in pixels); the pivot
// is relative to the region (0..1).
class Sprite {
 public:
  Sprite(std::shared_ptr<Texture> texture, TextureRect rect, TexturePoint pivot);

  // A sprite over the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, TexturePoint pivot = {0.5f, 0.5f});

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const TextureRect& rect() const { return rect_; }
  const TexturePoint& pivot() const { return pivot_; }
  const SpriteBorder& border() const { return border_; }
  void SetBorder(SpriteBorder border) { border_ = border; }

 private:
  std::shared_ptr<Texture> texture_;
  TextureRect rect_;
  TexturePoint pivot_;
  SpriteBorder border_;
};

}  // namespace engine
