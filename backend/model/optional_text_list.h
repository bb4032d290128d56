// A list of texts that may be absent, in one pointer and one block: the records' lists of media ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/json/schema.h"

namespace KestrionCommons::Firebase::Model {

// Reads like a const std::optional<std::vector<std::string>> whose entries are views: absent (no
// block), or one heap block holding the count, where each text ends, and the texts' bytes. An id
// list of one entry costs the pointer and a block of the id's size plus eight bytes. Changed only
// by assigning a new list.
class OptionalTextList {
 public:
  // The block's head; the ends and the bytes follow it.
  class Texts {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::string_view;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = std::string_view;

      iterator() = default;
      std::string_view operator*() const noexcept { return (*texts_)[index_]; }
      iterator& operator++() noexcept {
        ++index_;
        return *this;
      }
      iterator operator++(int) noexcept { return iterator(texts_, index_++); }
      friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.index_ == b.index_; }

     private:
      friend class Texts;
      iterator(const Texts* texts, std::size_t index) noexcept : texts_(texts), index_(index) {}
      const Texts* texts_ = nullptr;
      std::size_t index_ = 0;
    };

    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    std::string_view operator[](std::size_t i) const noexcept {
      const std::uint32_t begin = i == 0 ? 0 : End(i - 1);
      return {Bytes() + begin, End(i) - begin};
    }
    std::string_view at(std::size_t i) const {
      return i < count_ ? (*this)[i] : throw std::out_of_range("list index out of range");
    }
    std::string_view front() const noexcept { return (*this)[0]; }
    std::string_view back() const noexcept { return (*this)[count_ - 1]; }
    iterator begin() const noexcept { return {this, 0}; }
    iterator end() const noexcept { return {this, count_}; }

    Texts(const Texts&) = delete;  // only the list may copy its block
    Texts& operator=(const Texts&) = delete;

   private:
    friend class OptionalTextList;
    explicit Texts(std::uint32_t count) noexcept : count_(count) {}

    const unsigned char* Raw() const noexcept { return reinterpret_cast<const unsigned char*>(this); }
    std::uint32_t End(std::size_t i) const noexcept {
      std::uint32_t end = 0;
      std::memcpy(&end, Raw() + sizeof(Texts) + i * sizeof end, sizeof end);
      return end;
    }
    const char* Bytes() const noexcept {
      return reinterpret_cast<const char*>(Raw() + sizeof(Texts) + count_ * sizeof(std::uint32_t));
    }

    std::uint32_t count_;
  };

  OptionalTextList() noexcept = default;
  OptionalTextList(std::nullopt_t) noexcept {}
  OptionalTextList(std::initializer_list<std::string_view> texts) : block_(Build(texts.begin(), texts.size())) {}
  OptionalTextList(const std::vector<std::string>& texts) : block_(Build(texts.data(), texts.size())) {}
  OptionalTextList(const std::optional<std::vector<std::string>>& texts)
      : block_(texts ? Build(texts->data(), texts->size()) : nullptr) {}
  OptionalTextList(const OptionalTextList& other);
  OptionalTextList(OptionalTextList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  ~OptionalTextList() { reset(); }

  OptionalTextList& operator=(const OptionalTextList& other) {
    if (this != &other) *this = OptionalTextList(other);
    return *this;
  }
  OptionalTextList& operator=(OptionalTextList&& other) noexcept {
    if (this != &other) {
      reset();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }

  bool has_value() const noexcept { return block_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  void reset() noexcept;

  // As std::optional: only when present.
  const Texts& operator*() const noexcept { return *block_; }
  const Texts* operator->() const noexcept { return block_; }
  // The first text; nothing when the list is absent or empty.
  std::optional<std::string_view> first() const noexcept {
    if (!block_ || block_->empty()) return std::nullopt;
    return block_->front();
  }

  friend bool operator==(const OptionalTextList& a, const OptionalTextList& b) noexcept;
  // A present list with these texts: an absent one equals no list of texts.
  friend bool operator==(const OptionalTextList& a, const std::vector<std::string>& b) noexcept;

 private:
  template <class Text>
  static Texts* Build(const Text* texts, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) bytes += std::string_view(texts[i]).size();
    Texts* block = Allocate(count, bytes);
    for (std::size_t i = 0; i < count; ++i) Append(block, i, texts[i]);
    return block;
  }
  // A block for `count` texts of `bytes` in all, filled by Append in order.
  static Texts* Allocate(std::size_t count, std::size_t bytes);
  static void Append(Texts* block, std::size_t index, std::string_view text) noexcept;

  friend struct Json::Codec<OptionalTextList>;

  Texts* block_ = nullptr;
};

static_assert(sizeof(OptionalTextList) == sizeof(void*));

std::ostream& operator<<(std::ostream& out, const OptionalTextList& list);

}  // namespace KestrionCommons::Firebase::Model

namespace KestrionCommons::Firebase::Json {

template <>
struct Codec<Model::OptionalTextList> {
  static void Read(Value& json, Model::OptionalTextList& out);
  static void Write(Value& out, const Model::OptionalTextList& value, WriteMode);
};

}  // namespace KestrionCommons::Firebase::Json
