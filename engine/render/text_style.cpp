/*
 * Turns a UI text graphic into a font family and a layout request, and measures text through the
 * same two steps. The kinds of graphic are told apart by dynamic casts; one that is neither kind
 * keeps the request's default alignment and wrapping and is parsed as markup. Measuring uses an
 * empty box, scale 1 and no wrapping.
 */
#include "engine/render/text_style.h"

#include <filesystem>

namespace engine::render {

namespace {

// Null when there is no font or its file name is empty, which sends the caller to the default
// family.
const std::string* FontFile(const TextGraphic& text) {
  if (const auto* plain = dynamic_cast<const Text*>(&text)) {
    if (plain->font && !plain->font->file().empty()) return &plain->font->file();
  } else if (const auto* styled = dynamic_cast<const StyledText*>(&text)) {
    if (styled->font && styled->font->font() && !styled->font->font()->file().empty()) return &styled->font->font()->file();
  }
  return nullptr;
}

}  // namespace

FontFamily FamilyFor(const TextGraphic& text) {
  const std::string* file = FontFile(text);
  // The overload with an error code does not throw; a path that cannot be checked counts as no
  // file.
  std::error_code ignored;
  if (file && std::filesystem::is_regular_file(*file, ignored)) return FontFamily::Single(*file);
  return FontFamily::Default();
}

TextLayoutRequest RequestFor(const TextGraphic& text, const Rect& box, float scale) {
  TextLayoutRequest request;
  request.fontSize = text.fontSizeValue();
  request.scale = scale;
  request.box = box;
  bool rich = true;
  if (const auto* plain = dynamic_cast<const Text*>(&text)) {
    rich = plain->supportRichText;
    request.alignment = plain->alignment;
    request.lineSpacing = plain->lineSpacing;
    // A box 400 wide at scale 2 wraps at 200. The scale must not be zero, and a box of no width
    // gives 0, which turns wrapping off.
    request.wrapWidth = box.width / scale;
    if (plain->fontStyle != Text::FontStyle::Normal) {
      // The whole text in the style, as if wrapped in its tags.
      const bool bold = plain->fontStyle != Text::FontStyle::Italic;
      const bool italic = plain->fontStyle != Text::FontStyle::Bold;
      request.runs = rich ? ParseMarkup(text.text(), request.fontSize) : PlainRun(text.text());
      for (StyledRun& run : request.runs) {
        // Or-ing keeps the styles that tags inside the text have already set.
        run.bold = run.bold || bold;
        run.italic = run.italic || italic;
      }
      return request;
    }
  } else if (const auto* styled = dynamic_cast<const StyledText*>(&text)) {
    rich = styled->richText;
    request.alignment = styled->alignment;
    request.wrapWidth = styled->enableWordWrapping ? box.width / scale : 0;
  }
  request.runs = rich ? ParseMarkup(text.text(), request.fontSize) : PlainRun(text.text());
  return request;
}

Vector2 FontTextMetrics::PreferredSize(const TextGraphic& text) {
  TextLayoutRequest request = RequestFor(text, Rect{}, 1);
  request.wrapWidth = 0;
  const TextBlock block = LayoutText(*fonts_, FamilyFor(text), request);
  return {block.width, block.height};
}

}  // namespace engine::render
