// Measured text sizes for layout, given by a font renderer when one is present.
#pragma once

#include "engine/math/vector2.h"

namespace engine {

class TextGraphic;

// Measures text with real glyph metrics, in canvas units. Without one, layout estimates from the font size.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // The size of the text on one line per line break (no wrapping).
  virtual Vector2 PreferredSize(const TextGraphic& text) = 0;
};

}  // namespace engine
