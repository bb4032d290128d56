/*
 * Text becomes positioned glyphs through HarfBuzz, and glyphs become coverage bitmaps through
 * FreeType, both working on one shared FT_Face. That face holds a single current size, so Shape,
 * Metrics and Rasterise each set the size they need first. FontLibrary opens each file once and
 * owns the faces, which must go before the FreeType library does.
 */
#include "engine/render/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine::render {

FontFace::FontFace(FT_LibraryRec_* library, const std::string& file) : file_(file) {
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file.c_str(), 0, &face) != 0) return;
  face_ = face;
  // The face needs a size before the HarfBuzz font is made from it, since that font takes its
  // scale from the face.
  SetSize(16);
  // The font holds its own reference to the face, so the destructor releases both.
  font_ = hb_ft_font_create_referenced(face_);
  // Shaping loads glyphs with the same hinting as Rasterise, so advances match the drawn bitmaps.
  hb_ft_font_set_load_flags(font_, FT_LOAD_DEFAULT);
  buffer_ = hb_buffer_create();
}

FontFace::~FontFace() {
  if (buffer_) hb_buffer_destroy(buffer_);
  if (font_) hb_font_destroy(font_);
  if (face_) FT_Done_Face(face_);
}

void FontFace::SetSize(int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  if (pixelSize == size_) return;
  size_ = pixelSize;
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
  // HarfBuzz keeps its own scale and must be told that the face's size changed, or it would go on
  // giving advances for the old one.
  if (font_) hb_ft_font_changed(font_);
}

std::vector<ShapedGlyph> FontFace::Shape(std::string_view utf8, int pixelSize) {
  std::vector<ShapedGlyph> glyphs;
  if (!face_ || utf8.empty()) return glyphs;
  SetSize(pixelSize);
  hb_buffer_reset(buffer_);
  hb_buffer_add_utf8(buffer_, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  // Direction, script and language are taken from the text itself, as the reset cleared them.
  hb_buffer_guess_segment_properties(buffer_);
  hb_shape(font_, buffer_, nullptr, 0);
  unsigned int count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
  glyphs.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    // After shaping, codepoint holds a glyph index, not a character. Positions are in 1/64 pixel,
    // so 640 means 10 pixels.
    glyphs.push_back({info[i].codepoint, static_cast<float>(pos[i].x_advance) / 64.0f,
                      static_cast<float>(pos[i].x_offset) / 64.0f, static_cast<float>(pos[i].y_offset) / 64.0f});
  }
  return glyphs;
}

LineMetrics FontFace::Metrics(int pixelSize) {
  if (!face_) return {};
  SetSize(pixelSize);
  const FT_Size_Metrics& m = face_->size->metrics;
  return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
          static_cast<float>(m.height) / 64.0f};
}

GlyphBitmap FontFace::Rasterise(uint32_t glyph, int pixelSize) {
  GlyphBitmap out;
  if (!face_) return out;
  SetSize(pixelSize);
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER) != 0) return out;
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // Rows are copied one by one because pitch, the step between them, can differ from the width.
  // The copy is needed as the next glyph loaded reuses the slot.
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::copy_n(row, out.width, out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width));
  }
  return out;
}

FontLibrary::FontLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    Log::Error("FreeType could not start");
    return;
  }
  library_ = library;
}

FontLibrary::~FontLibrary() {
  faces_.clear();
  if (library_) FT_Done_FreeType(library_);
}

FontFace* FontLibrary::Face(const std::string& file) {
  auto found = faces_.find(file);
  if (found == faces_.end()) {
    auto face = std::make_unique<FontFace>(library_, file);
    if (!face->valid()) Log::Warning("Not a font file: " + file);
    // A file that failed is kept too, so it is neither opened nor warned about again.
    found = faces_.emplace(file, std::move(face)).first;
  }
  return found->second->valid() ? found->second.get() : nullptr;
}

}  // namespace engine::render
