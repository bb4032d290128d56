// The styled-text markup of the UI: <b>, <i>, <color=...>, <size=...>, <br>.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine::render {

// A stretch of text in one style.
struct StyledRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;  // the graphic's colour when empty
  float size = 0;              // the graphic's font size when 0
};

// Splits marked-up text into runs. Tags close in any order; a tag that is not one of the markup's
// (or is malformed) is kept as text, as the UI shows it.
std::vector<StyledRun> ParseMarkup(std::string_view text, float baseSize);
// The text as one plain run (rich text off).
std::vector<StyledRun> PlainRun(std::string_view text);

// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name (red, green, blue, white, black, yellow, orange,
// purple, grey/gray...).
std::optional<Color> ParseColor(std::string_view value);

}  // namespace engine::render
