/*
 * Glyphs are rasterised on first request and packed left to right on shelves of a single-channel
 * texture, and later requests are answered from a map. When no shelf fits below, the map is
 * emptied and packing restarts at the top.
 */
#include "engine/render/glyph_atlas.h"

#include <vector>

namespace engine::render {

namespace {
constexpr int kPadding = 1;  // keeps linear sampling from reaching a neighbour
}

GlyphAtlas::GlyphAtlas() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::vector<uint8_t> zeros(static_cast<size_t>(kSize) * kSize, 0);
  // Rows are tightly packed bytes. With the default alignment of 4, a glyph 5 wide would be read
  // as 8 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

const AtlasGlyph& GlyphAtlas::Get(FontFace& face, uint32_t glyph, int pixelSize) {
  const auto key = std::make_tuple(&face, glyph, pixelSize);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  GlyphBitmap bitmap = face.Rasterise(glyph, pixelSize);
  AtlasGlyph placed{0, 0, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
  if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width < kSize && bitmap.height < kSize) {
    // With shelfX_ at 1020, a glyph 10 wide would end at 1031, past 1024, so it opens a new shelf
    // below the tallest glyph of this one.
    if (shelfX_ + bitmap.width + kPadding > kSize) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + kPadding;
      shelfHeight_ = 0;
    }
    if (shelfY_ + bitmap.height + kPadding > kSize) {
      // References returned earlier survive insertions into the map, but not this.
      glyphs_.clear();
      shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    placed.x = shelfX_;
    placed.y = shelfY_;
    shelfX_ += bitmap.width + kPadding;
    if (bitmap.height > shelfHeight_) shelfHeight_ = bitmap.height;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, placed.x, placed.y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.coverage.data());
  } else {
    // Blank or oversized glyphs are remembered with no area, so they take no space and are not
    // rasterised again.
    placed.width = placed.height = 0;
  }
  return glyphs_.emplace(key, placed).first->second;
}

}  // namespace engine::render
