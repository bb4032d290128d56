// Text helpers of the scenes: cutting a text to a length and typing it out one character at a time.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

namespace KestrionCommons::Utils {

class UtilTexts {
 public:
  // The first `limit` characters followed by "..." when the text is longer; lengths count UTF-16 units.
  static std::string SetTextWithLimit(const std::string& text, int limit);
  // Empties the label, then appends the text one character at a time, waiting `delay` seconds after each.
  static engine::Routine WriteText(engine::Ref<engine::StyledText> label, std::string text, float delay);
};

}  // namespace KestrionCommons::Utils
