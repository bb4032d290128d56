// A list of records that may be absent, in one pointer where std::optional<std::vector> takes four.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "backend/json/schema.h"

namespace KestrionCommons::Firebase::Model {

// Reads like std::optional<std::vector<T>>: absent (no block at all), or one heap block holding the
// count and the items. The items can be changed in place; the count only by assigning a new list.
template <class T>
class OptionalList {
 public:
  // The block's head; the items follow it.
  class Items {
   public:
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // Null when empty, as a vector's may be: no item lives after the head then.
    T* data() noexcept { return count_ == 0 ? nullptr : std::launder(static_cast<T*>(Storage())); }
    const T* data() const noexcept { return const_cast<Items*>(this)->data(); }
    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + count_; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + count_; }
    T& operator[](std::size_t i) noexcept { return data()[i]; }
    const T& operator[](std::size_t i) const noexcept { return data()[i]; }
    T& at(std::size_t i) { return i < count_ ? data()[i] : throw std::out_of_range("list index out of range"); }
    const T& at(std::size_t i) const { return const_cast<Items*>(this)->at(i); }
    T& front() noexcept { return data()[0]; }
    const T& front() const noexcept { return data()[0]; }
    T& back() noexcept { return data()[count_ - 1]; }
    const T& back() const noexcept { return data()[count_ - 1]; }

    Items(const Items&) = delete;  // only the list may copy its block
    Items& operator=(const Items&) = delete;

   private:
    friend class OptionalList;
    explicit Items(std::size_t count) noexcept : count_(count) {}
    void* Storage() noexcept { return reinterpret_cast<unsigned char*>(this) + kOffset; }
    std::size_t count_;
  };

  OptionalList() noexcept = default;
  OptionalList(std::nullopt_t) noexcept {}
  OptionalList(std::initializer_list<T> items) : OptionalList(items.begin(), items.size()) {}
  OptionalList(const std::vector<T>& items) : OptionalList(items.data(), items.size()) {}
  OptionalList(std::vector<T>&& items)
      : block_(Build(items.size(), [&](T* to) { std::uninitialized_move(items.begin(), items.end(), to); })) {}
  OptionalList(const std::optional<std::vector<T>>& items) {
    if (items) *this = OptionalList(*items);
  }
  OptionalList(const OptionalList& other) {
    if (other) *this = OptionalList(other->data(), other->size());
  }
  OptionalList(OptionalList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  ~OptionalList() { reset(); }

  OptionalList& operator=(const OptionalList& other) {
    if (this != &other) *this = OptionalList(other);
    return *this;
  }
  OptionalList& operator=(OptionalList&& other) noexcept {
    if (this != &other) {
      reset();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }

  // `count` default items, to be filled in place (the JSON reader does so).
  static OptionalList WithCount(std::size_t count) {
    OptionalList list;
    list.block_ = Build(count, [&](T* to) { std::uninitialized_value_construct_n(to, count); });
    return list;
  }

  bool has_value() const noexcept { return block_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  void reset() noexcept {
    if (block_ == nullptr) return;
    std::destroy_n(block_->data(), block_->count_);
    Free(block_);
    block_ = nullptr;
  }

  // As std::optional: only when present.
  Items& operator*() noexcept { return *block_; }
  const Items& operator*() const noexcept { return *block_; }
  Items* operator->() noexcept { return block_; }
  const Items* operator->() const noexcept { return block_; }

  std::vector<T> value_or(std::vector<T> fallback) const {
    return block_ ? std::vector<T>(block_->begin(), block_->end()) : std::move(fallback);
  }

  friend bool operator==(const OptionalList& a, const OptionalList& b)
    requires requires(const T& x) { x == x; }
  {
    if (!a || !b) return !a && !b;
    return std::equal(a->begin(), a->end(), b->begin(), b->end());
  }

 private:
  static constexpr std::size_t kOffset = (sizeof(Items) + alignof(T) - 1) / alignof(T) * alignof(T);
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  OptionalList(const T* items, std::size_t count)
      : block_(Build(count, [&](T* to) { std::uninitialized_copy_n(items, count, to); })) {}

  // A block of `count` items that `fill` builds in place; freed again if that throws (the
  // uninitialized_* algorithms destroy what they had built).
  template <class Fill>
  static Items* Build(std::size_t count, Fill fill) {
    if (count > (static_cast<std::size_t>(-1) - kOffset) / sizeof(T)) throw std::bad_array_new_length();
    Items* block = ::new (::operator new(kOffset + count * sizeof(T))) Items(count);
    try {
      fill(static_cast<T*>(block->Storage()));
    } catch (...) {
      Free(block);
      throw;
    }
    return block;
  }
  static void Free(Items* block) noexcept { ::operator delete(block); }

  Items* block_ = nullptr;
};

}  // namespace KestrionCommons::Firebase::Model

namespace KestrionCommons::Firebase::Json {

template <class X>
struct Codec<Model::OptionalList<X>> {
  static void Read(Value& json, Model::OptionalList<X>& out) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    RequireList(json);
    auto list = Model::OptionalList<X>::WithCount(json.size());
    ReadEntries(json, [&](Value& entry, std::size_t index) { Codec<X>::Read(entry, (*list)[index]); });
    out = std::move(list);
  }
  static void Write(Value& out, const Model::OptionalList<X>& value, WriteMode mode) {
    if (!value) {
      out = nullptr;
      return;
    }
    WriteEntries(out, *value, [mode](Value& entry, const X& item) { Codec<X>::Write(entry, item, mode); });
  }
};

}  // namespace KestrionCommons::Firebase::Json
