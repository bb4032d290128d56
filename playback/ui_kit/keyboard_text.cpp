/*
 * Converts UTF-8 text to UTF-16 units, edits the units and converts the result back.
 */
#include "playback/ui_kit/keyboard_text.h"

#include "foundation/utf16.h"

namespace keyboard_text {

namespace {

char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
  // Latin-1 pairs lie 0x20 apart, so 0xE9 becomes 0xC9. The division sign 0xF7 has no case, and
  // 0xDF and 0xFF stay outside the range because Latin-1 holds no capital for them.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  return c;
}

char16_t Lower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

template <class F>
std::string Map(std::string_view text, F f) {
  std::u16string units = orvo::utf16::FromUtf8(text);
  for (char16_t& c : units) c = f(c);
  return orvo::utf16::ToUtf8(units);
}

}  // namespace

std::string DropLast(std::string_view text) {
  const std::size_t length = orvo::utf16::Length(text);
  // Without this the unsigned length - 1 would wrap around.
  if (length == 0) return {};
  return orvo::utf16::Substring(text, 0, length - 1);
}

std::string ToUpper(std::string_view text) { return Map(text, Upper); }
std::string ToLower(std::string_view text) { return Map(text, Lower); }

}  // namespace keyboard_text
