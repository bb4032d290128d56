// Font files through FreeType, shaped with HarfBuzz: glyphs, advances and line metrics in pixels.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace engine::render {

// One shaped glyph: which glyph, where the pen goes after it and how it sits against the pen (pixels).
struct ShapedGlyph {
  uint32_t glyph = 0;
  float advance = 0;
  float offsetX = 0, offsetY = 0;
};

struct LineMetrics {
  float ascender = 0;   // above the baseline
  float descender = 0;  // below it, negative
  float height = 0;     // baseline to baseline
};

// A rasterised glyph: 8-bit coverage rows, top row first, and its place against the pen.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  // from the pen to the bitmap's left edge and up to its top row
  std::vector<uint8_t> coverage;
};

// One font file, usable at any pixel size. Loading fails softly: valid() tells.
class FontFace {
 public:
  FontFace(FT_LibraryRec_* library, const std::string& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool valid() const { return face_ != nullptr; }
  const std::string& file() const { return file_; }

  // The glyphs of UTF-8 text at a pixel size, in visual order, with kerning and ligatures applied.
  std::vector<ShapedGlyph> Shape(std::string_view utf8, int pixelSize);
  LineMetrics Metrics(int pixelSize);
  GlyphBitmap Rasterise(uint32_t glyph, int pixelSize);

 private:
  void SetSize(int pixelSize);

  std::string file_;
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  int size_ = 0;
};

// The FreeType library and the faces opened from it, by file.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face of a font file, opened once; null when the file is not a font.
  FontFace* Face(const std::string& file);

 private:
  FT_LibraryRec_* library_ = nullptr;
  std::map<std::string, std::unique_ptr<FontFace>> faces_;
};

}  // namespace engine::render
