// A text that may be absent, in 16 bytes: the records' many optional texts at a fraction of std::optional's size.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "backend/json/schema.h"

namespace KestrionCommons::Firebase::Model {

// Reads like std::optional<std::string>, but up to 15 bytes live inline and a longer text in one
// heap block of its own bytes, and an absent text costs nothing beyond the 16 bytes. The text is
// handed out by value (`*text`, `value_or`) or as a view (`view()`, `optional_view()`); it is changed only by assigning.
class OptionalText {
 public:
  static constexpr std::size_t kInline = 15;

  OptionalText() noexcept { raw_[kTag] = kAbsent; }
  OptionalText(std::nullopt_t) noexcept : OptionalText() {}
  OptionalText(std::string_view text) { Assign(text); }
  OptionalText(const char* text) { Assign(text); }
  OptionalText(const std::string& text) { Assign(text); }
  OptionalText(const std::optional<std::string>& text) {
    if (text) {
      Assign(*text);
    } else {
      raw_[kTag] = kAbsent;
    }
  }
  OptionalText(const OptionalText& other) {
    if (other.has_value()) {
      Assign(other.view());
    } else {
      raw_[kTag] = kAbsent;
    }
  }
  OptionalText(OptionalText&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    other.raw_[kTag] = kAbsent;
  }
  ~OptionalText() { Release(); }

  OptionalText& operator=(const OptionalText& other) {
    if (this != &other) *this = OptionalText(other);
    return *this;
  }
  OptionalText& operator=(OptionalText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(raw_, other.raw_, sizeof raw_);
      other.raw_[kTag] = kAbsent;
    }
    return *this;
  }
  OptionalText& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  OptionalText& operator=(std::string_view text) { return *this = OptionalText(text); }
  OptionalText& operator=(const char* text) { return *this = OptionalText(text); }
  OptionalText& operator=(const std::string& text) { return *this = OptionalText(text); }
  OptionalText& operator=(const std::optional<std::string>& text) { return *this = OptionalText(text); }

  bool has_value() const noexcept { return raw_[kTag] != kAbsent; }
  explicit operator bool() const noexcept { return has_value(); }
  void reset() noexcept {
    Release();
    raw_[kTag] = kAbsent;
  }

  // The bytes, empty when absent; valid until the text is next assigned.
  std::string_view view() const noexcept {
    const unsigned char tag = raw_[kTag];
    if (tag == kAbsent) return {};
    if (tag == kHeap) return {HeapData(), HeapSize()};
    return {reinterpret_cast<const char*>(raw_), tag};
  }
  // The bytes, or nothing when absent; valid until the text is next assigned.
  std::optional<std::string_view> optional_view() const noexcept {
    return has_value() ? std::optional<std::string_view>(view()) : std::nullopt;
  }
  // Throws std::bad_optional_access when absent, as std::optional does.
  std::string value() const;
  std::string value_or(std::string_view fallback) const { return std::string(has_value() ? view() : fallback); }
  std::string operator*() const { return std::string(view()); }

  // `text->size()` and the like: the call runs on a copy that lives for the expression.
  class Arrow {
   public:
    explicit Arrow(std::string text) : text_(std::move(text)) {}
    const std::string* operator->() const { return &text_; }

   private:
    std::string text_;
  };
  Arrow operator->() const { return Arrow(std::string(view())); }

  operator std::optional<std::string>() const {
    return has_value() ? std::optional<std::string>(std::string(view())) : std::nullopt;
  }

  friend bool operator==(const OptionalText& a, const OptionalText& b) noexcept {
    return a.has_value() == b.has_value() && a.view() == b.view();
  }
  friend bool operator==(const OptionalText& a, std::nullopt_t) noexcept { return !a.has_value(); }
  friend bool operator==(const OptionalText& a, const std::optional<std::string>& b) noexcept {
    return a.has_value() == b.has_value() && (!b || a.view() == *b);
  }
  // Any text-like value: an absent text equals none of them.
  template <class S>
    requires(std::is_convertible_v<const S&, std::string_view> && !std::is_same_v<S, OptionalText>)
  friend bool operator==(const OptionalText& a, const S& b) noexcept {
    return a.has_value() && a.view() == std::string_view(b);
  }

 private:
  // raw_[15] tells the form: 0..15 an inline text of that length, or one of these.
  static constexpr std::size_t kTag = 15;
  static constexpr unsigned char kHeap = 0x80;
  static constexpr unsigned char kAbsent = 0xFF;

  void Assign(std::string_view text);
  void Release() noexcept {
    if (raw_[kTag] == kHeap) delete[] HeapData();
  }
  char* HeapData() const noexcept {
    char* data = nullptr;
    std::memcpy(&data, raw_, sizeof data);
    return data;
  }
  std::size_t HeapSize() const noexcept {
    std::uint32_t size = 0;
    std::memcpy(&size, raw_ + sizeof(char*), sizeof size);
    return size;
  }

  alignas(char*) unsigned char raw_[16];
};

static_assert(sizeof(OptionalText) == 16);

std::ostream& operator<<(std::ostream& out, const OptionalText& text);

}  // namespace KestrionCommons::Firebase::Model

namespace KestrionCommons::Firebase::Json {

template <>
struct Codec<Model::OptionalText> {
  static void Read(Value& json, Model::OptionalText& out) {
    if (json.is_null()) {
      out.reset();
    } else if (json.is_string()) {
      out = json.get_ref<const std::string&>();
    } else {
      out = ReadText(json);
    }
  }
  static void Write(Value& out, const Model::OptionalText& value, WriteMode) {
    if (value) {
      out = std::string(value.view());
    } else {
      out = nullptr;
    }
  }
};

}  // namespace KestrionCommons::Firebase::Json
