// The key of a catalogue record map, in 16 bytes.
#pragma once

#include <string>
#include <string_view>

#include "backend/model/optional_text.h"

namespace KestrionCommons::Firebase::Model {

// A record's key as the database reply names it: up to 15 bytes inline and a longer one in a heap
// block of its own bytes, in half the room of a std::string; a catalogue map holds one per record.
// Reads as text: a view, or a std::string copy.
class RecordKey {
 public:
  RecordKey(std::string_view text) : text_(text) {}

  operator std::string_view() const noexcept { return text_.view(); }
  operator std::string() const { return std::string(text_.view()); }

  friend bool operator==(const RecordKey& a, const RecordKey& b) noexcept { return a.text_.view() == b.text_.view(); }
  friend bool operator==(const RecordKey& a, std::string_view b) noexcept { return a.text_.view() == b; }

 private:
  OptionalText text_;
};

static_assert(sizeof(RecordKey) == 16);

}  // namespace KestrionCommons::Firebase::Model
