/*
 * Picks the inline or heap form when a text is stored, and returns it as an owned string or quoted
 * output.
 */
#include "backend/model/optional_text.h"

#include <limits>
#include <ostream>
#include <stdexcept>

namespace KestrionCommons::Firebase::Model {

// Overwrites raw_ without releasing it, so it may run only on an object that owns no heap block;
// the assignment operators therefore build a new OptionalText and move it in.
void OptionalText::Assign(std::string_view text) {
  if (text.size() <= kInline) {
    std::memcpy(raw_, text.data(), text.size());
    raw_[kTag] = static_cast<unsigned char>(text.size());
    return;
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long for a record");
  char* data = new char[text.size()];
  std::memcpy(data, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  // With 8-byte pointers the address takes bytes 0 to 7 and the size 8 to 11, clear of the tag in
  // byte 15.
  std::memcpy(raw_, &data, sizeof data);
  std::memcpy(raw_ + sizeof data, &size, sizeof size);
  raw_[kTag] = kHeap;
}

std::string OptionalText::value() const {
  if (!has_value()) throw std::bad_optional_access();
  return std::string(view());
}

std::ostream& operator<<(std::ostream& out, const OptionalText& text) {
  if (!text) return out << "(absent)";
  return out << '"' << text.view() << '"';
}

}  // namespace KestrionCommons::Firebase::Model
