/*
 * Shortens text and types it out by UTF-16 units, converting from and to UTF-8 around the work.
 */
#include "foundation/behaviours/util_texts.h"

#include "foundation/utf16.h"

namespace KestrionCommons::Utils {

std::string UtilTexts::SetTextWithLimit(const std::string& text, int limit) {
  // A negative limit leaves the text whole. The dots come on top of the limit: "abcdef" cut to 3
  // gives "abc...".
  if (limit < 0 || orvo::utf16::Length(text) <= static_cast<std::size_t>(limit)) return text;
  return orvo::utf16::Substring(text, 0, static_cast<std::size_t>(limit)) + "...";
}

engine::Routine UtilTexts::WriteText(engine::Ref<engine::StyledText> label, std::string text, float delay) {
  if (!label) co_return;
  label->SetText("");
  const std::u16string units = orvo::utf16::FromUtf8(text);
  std::u16string shown;
  for (std::size_t i = 0; i < units.size(); ++i) {
    shown.push_back(units[i]);
    // A surrogate pair is one character: it appears whole.
    if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size()) shown.push_back(units[++i]);
    // The label may have been destroyed during the last wait, so it is tested again before each
    // write.
    if (!label) co_return;
    label->SetText(orvo::utf16::ToUtf8(shown));
    co_await engine::Seconds(delay);
  }
}

}  // namespace KestrionCommons::Utils
