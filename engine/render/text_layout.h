// Lines of shaped text: word wrapping, line heights and alignment, in pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/font_face.h"
#include "engine/render/markup.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine::render {

// The faces of one family; a family without a bold or italic file uses its regular face for those.
struct FontFamily {
  std::string regular, bold, italic, boldItalic;
  // DejaVu Sans from the system's fonts.
  static FontFamily Default();
  // A single font file for every style.
  static FontFamily Single(const std::string& file) { return {file, file, file, file}; }
  const std::string& For(bool isBold, bool isItalic) const;
};

struct PlacedGlyph {
  FontFace* face = nullptr;
  uint32_t glyph = 0;
  int pixelSize = 0;
  float x = 0, baseline = 0;  // the pen, in the box's space (y up)
  std::optional<Color> color;
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;   // the widest line, trailing spaces left out
  float height = 0;  // the lines' heights summed
};

struct TextLayoutRequest {
  std::vector<StyledRun> runs;
  float fontSize = 14;   // of runs without a size of their own
  float scale = 1;       // pixels per unit of the sizes
  float wrapWidth = 0;   // 0: lines break only at newlines
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Rect box;              // where the block is aligned (y up)
};

// Lays the runs out with the family's faces; a face that cannot be opened leaves its text out.
TextBlock LayoutText(FontLibrary& fonts, const FontFamily& family, const TextLayoutRequest& request);

}  // namespace engine::render
