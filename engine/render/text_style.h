// How a UI text graphic is set: its runs, family, size, alignment and wrapping.
#pragma once

#include <memory>

#include "engine/render/font_face.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_metrics.h"

namespace engine::render {

// The layout request of a text graphic in its box (canvas units, scaled to pixels by `scale`).
TextLayoutRequest RequestFor(const TextGraphic& text, const Rect& box, float scale);
// Its font family: the font's own file when it has one, else DejaVu Sans.
FontFamily FamilyFor(const TextGraphic& text);

// Real text sizes for the UI's layout.
class FontTextMetrics : public TextMetrics {
 public:
  explicit FontTextMetrics(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
  Vector2 PreferredSize(const TextGraphic& text) override;

 private:
  std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace engine::render
