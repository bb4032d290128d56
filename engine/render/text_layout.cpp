/*
 * Turns styled runs into placed glyphs in three passes. Pieces cuts each run into words, spaces
 * and line ends and shapes them; LayoutText gathers the pieces into lines, wrapping before a word
 * that would not fit; then it places the lines in the box from the top down, with y growing
 * upwards. Lines point into the vector of pieces, so that vector must stay unchanged until the
 * glyphs are out.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// A piece of one run between breaks: a word, a run of spaces, or a line end.
struct Piece {
  std::vector<ShapedGlyph> glyphs;
  FontFace* face = nullptr;
  int pixelSize = 0;
  float width = 0;
  bool space = false;
  bool newline = false;
  std::optional<Color> color;
};

struct Line {
  std::vector<const Piece*> pieces;
  float width = 0;  // without trailing spaces
  float ascender = 0, height = 0;
};

std::vector<Piece> Pieces(FontLibrary& fonts, const FontFamily& family, const TextLayoutRequest& request) {
  std::vector<Piece> pieces;
  for (const StyledRun& run : request.runs) {
    FontFace* face = fonts.Face(family.For(run.bold, run.italic));
    // A run without a font face is dropped whole, line breaks included.
    if (!face) continue;
    const float size = run.size > 0 ? run.size : request.fontSize;
    // At least one pixel, so a tiny size or scale never asks for size 0; 14 at scale 1.5 gives 21.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * request.scale)));
    const std::string& text = run.text;
    size_t i = 0;
    while (i < text.size()) {
      Piece piece;
      piece.face = face;
      piece.pixelSize = pixels;
      piece.color = run.color;
      if (text[i] == '\n') {
        piece.newline = true;
        pieces.push_back(std::move(piece));
        ++i;
        continue;
      }
      const bool space = text[i] == ' ' || text[i] == '\t';
      // Grows over characters of the same kind, so two spaces between two words make one piece,
      // not two.
      size_t end = i;
      while (end < text.size() && text[end] != '\n' && ((text[end] == ' ' || text[end] == '\t') == space)) ++end;
      piece.space = space;
      piece.glyphs = face->Shape(std::string_view(text).substr(i, end - i), pixels);
      for (const ShapedGlyph& g : piece.glyphs) piece.width += g.advance;
      pieces.push_back(std::move(piece));
      i = end;
    }
  }
  return pieces;
}

}  // namespace

FontFamily FontFamily::Default() {
  const std::string folder = kFontFolder;
  return {folder + "DejaVuSans.ttf", folder + "DejaVuSans-Bold.ttf", folder + "DejaVuSans-Oblique.ttf",
          folder + "DejaVuSans-BoldOblique.ttf"};
}

const std::string& FontFamily::For(bool isBold, bool isItalic) const {
  // A missing bold italic falls back to regular, not to bold or italic.
  if (isBold && isItalic) return boldItalic.empty() ? regular : boldItalic;
  if (isBold) return bold.empty() ? regular : bold;
  if (isItalic) return italic.empty() ? regular : italic;
  return regular;
}

TextBlock LayoutText(FontLibrary& fonts, const FontFamily& family, const TextLayoutRequest& request) {
  TextBlock block;
  const std::vector<Piece> pieces = Pieces(fonts, family, request);
  // Gives a height to lines that hold no piece, such as the one between two line breaks.
  FontFace* baseFace = fonts.Face(family.regular);
  const int basePixels = std::max(1, static_cast<int>(std::lround(request.fontSize * request.scale)));
  const LineMetrics base = baseFace ? baseFace->Metrics(basePixels) : LineMetrics{};
  const float wrap = request.wrapWidth * request.scale;

  std::vector<Line> lines(1);
  float pen = 0;  // the current line's width with its trailing spaces
  auto metrics = [&](Line& line, const Piece& piece) {
    const LineMetrics m = piece.face->Metrics(piece.pixelSize);
    line.ascender = std::max(line.ascender, m.ascender);
    line.height = std::max(line.height, m.height);
  };
  for (const Piece& piece : pieces) {
    if (piece.newline) {
      lines.emplace_back();
      pen = 0;
      continue;
    }
    Line* line = &lines.back();
    // With a wrap of 100 and the pen at 80, a word of 30 moves down; on an empty line it stays,
    // however wide, since a new line would not help.
    if (!piece.space && wrap > 0 && !line->pieces.empty() && pen + piece.width > wrap) {
      lines.emplace_back();
      line = &lines.back();
      pen = 0;
    }
    if (piece.space && line->pieces.empty() && lines.size() > 1 && wrap > 0) continue;  // wrapped lines start on a word
    line->pieces.push_back(&piece);
    metrics(*line, piece);
    pen += piece.width;
    // Width stops at the last word, so trailing spaces do not shift centred or right-aligned
    // lines.
    if (!piece.space) line->width = pen;
  }

  const bool empty = pieces.empty();
  for (Line& line : lines) {
    if (line.height == 0) {
      line.ascender = base.ascender;
      line.height = base.height;
    }
    line.height *= request.lineSpacing;
    block.width = std::max(block.width, line.width);
  }
  block.height = 0;
  // Empty text still has one line in the list, but its block height is 0.
  if (!empty) {
    for (const Line& line : lines) block.height += line.height;
  }

  // The values run row by row: 5 is column 2 and row 1, the middle right.
  const int column = static_cast<int>(request.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(request.alignment) / 3;     // upper, middle, lower
  const Rect& box = request.box;
  float top = box.yMax();
  // For a box from 0 to 100 and a block 40 high, top is 50 + 20 = 70.
  if (row == 1) top = box.y + box.height / 2 + block.height / 2;
  if (row == 2) top = box.y + block.height;
  for (const Line& line : lines) {
    const float baseline = top - line.ascender;
    float x = box.x;
    if (column == 1) x = box.x + (box.width - line.width) / 2;
    if (column == 2) x = box.xMax() - line.width;
    for (const Piece* piece : line.pieces) {
      for (const ShapedGlyph& g : piece->glyphs) {
        // Spaces give no glyph but still move x.
        if (!piece->space) {
          block.glyphs.push_back({piece->face, g.glyph, piece->pixelSize, x + g.offsetX, baseline + g.offsetY, piece->color});
        }
        x += g.advance;
      }
    }
    top -= line.height;
  }
  return block;
}

}  // namespace engine::render
