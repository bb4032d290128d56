// Rasterised glyphs packed into one coverage texture, drawn pixel for pixel.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/font_face.h"
#include "engine/render/gl.h"

namespace engine::render {

struct AtlasGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // in the atlas, top row first
  int left = 0, top = 0;                    // from the pen
};

// Glyphs are rasterised once per face and pixel size and kept in shelves; a full atlas starts over
// (between texts: a text is fetched whole before it is drawn).
class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  const AtlasGlyph& Get(FontFace& face, uint32_t glyph, int pixelSize);
  GLuint texture() const { return texture_; }

 private:
  GLuint texture_ = 0;
  std::map<std::tuple<const FontFace*, uint32_t, int>, AtlasGlyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine::render
