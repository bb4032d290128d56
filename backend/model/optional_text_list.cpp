/*
 * Packs a list of texts into a single heap block: the count, then one 32-bit end offset per text,
 * then the bytes of the texts without separators. Filling it takes two passes, one that sums the
 * sizes for Allocate and one that calls Append from index 0 upward, since a text begins where the
 * one before it ends. Reading from JSON takes the same two steps. A null block_ means absent,
 * which stays distinct from a block whose count is 0.
 */
#include "backend/model/optional_text_list.h"

#include <algorithm>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace KestrionCommons::Firebase::Model {

OptionalTextList::OptionalTextList(const OptionalTextList& other) {
  if (!other) return;
  const std::size_t count = other->size();
  // The last end offset is also the total length of the bytes. For "ab" and "cde" the ends are 2
  // and 5, so 4 + 8 + 5 = 17 bytes are copied.
  const std::size_t bytes = count == 0 ? 0 : other->End(count - 1);
  const std::size_t size = sizeof(Texts) + count * sizeof(std::uint32_t) + bytes;
  block_ = Allocate(count, bytes);
  std::memcpy(static_cast<void*>(block_), other.block_, size);
}

void OptionalTextList::reset() noexcept {
  ::operator delete(block_);
  block_ = nullptr;
}

OptionalTextList::Texts* OptionalTextList::Allocate(std::size_t count, std::size_t bytes) {
  constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();
  // End offsets are stored in 32 bits, so checking the total here lets Append narrow them without
  // loss.
  if (count > kLimit || bytes > kLimit) throw std::length_error("text list too long for a record");
  void* raw = ::operator new(sizeof(Texts) + count * sizeof(std::uint32_t) + bytes);
  return ::new (raw) Texts(static_cast<std::uint32_t>(count));
}

void OptionalTextList::Append(Texts* block, std::size_t index, std::string_view text) noexcept {
  auto* raw = reinterpret_cast<unsigned char*>(block);
  const std::uint32_t begin = index == 0 ? 0 : block->End(index - 1);
  const auto end = static_cast<std::uint32_t>(begin + text.size());
  std::memcpy(raw + sizeof(Texts) + index * sizeof end, &end, sizeof end);
  if (!text.empty()) std::memcpy(const_cast<char*>(block->Bytes()) + begin, text.data(), text.size());
}

bool operator==(const OptionalTextList& a, const OptionalTextList& b) noexcept {
  // Two absent lists are equal, but an absent list differs from a present empty one.
  if (!a || !b) return !a && !b;
  return std::equal(a->begin(), a->end(), b->begin(), b->end());
}

bool operator==(const OptionalTextList& a, const std::vector<std::string>& b) noexcept {
  return a && std::equal(a->begin(), a->end(), b.begin(), b.end());
}

std::ostream& operator<<(std::ostream& out, const OptionalTextList& list) {
  if (!list) return out << "(absent)";
  out << '[';
  const char* separator = "";
  for (const std::string_view text : *list) {
    out << separator << '"' << text << '"';
    separator = ", ";
  }
  return out << ']';
}

}  // namespace KestrionCommons::Firebase::Model

namespace KestrionCommons::Firebase::Json {

void Codec<Model::OptionalTextList>::Read(Value& json, Model::OptionalTextList& out) {
  if (json.is_null()) {
    out.reset();
    return;
  }
  RequireList(json);
  // Entries that are not texts become their text form in the document first (a null an empty
  // text, as in a list of strings), so the block is sized once and filled from the document.
  std::size_t bytes = 0;
  ReadEntries(json, [&bytes](Value& entry, std::size_t) {
    if (entry.is_null()) {
      entry = std::string();
    } else if (!entry.is_string()) {
      entry = ReadText(entry);
    }
    bytes += entry.get_ref<const std::string&>().size();
  });
  // The local list owns the block from the start, and out is replaced only once it is filled, so
  // an exception on the way leaves out unchanged.
  Model::OptionalTextList list;
  list.block_ = Model::OptionalTextList::Allocate(json.size(), bytes);
  std::size_t index = 0;
  for (const auto& entry : json) {
    Model::OptionalTextList::Append(list.block_, index++, entry.get_ref<const std::string&>());
  }
  out = std::move(list);
}

void Codec<Model::OptionalTextList>::Write(Value& out, const Model::OptionalTextList& value, WriteMode) {
  if (!value) {
    out = nullptr;
    return;
  }
  WriteEntries(out, *value, [](Value& entry, std::string_view text) { entry = std::string(text); });
}

}  // namespace KestrionCommons::Firebase::Json
