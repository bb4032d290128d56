#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KestrionCommons::Firebase::Json {

// A map from text keys that keeps its entries in insertion order: catalogue collections are
// listed in the order the database reply gives them. Look-ups go through a hash index of entry
// positions (open addressing), so a key is kept once, in its entry. `K` holds the key: a
// std::string, or a compact text type that converts to std::string_view and is made from one.
template <class V, class K = std::string>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) Set(entry.first, entry.second);
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    slots_.clear();
  }
  void reserve(std::size_t n) {
    entries_.reserve(n);
    if (SlotsFor(n) > slots_.size()) Rehash(SlotsFor(n));
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  V* Find(std::string_view key) {
    const std::size_t position = Position(key);
    return position == kMissing ? nullptr : &entries_[position].second;
  }
  const V* Find(std::string_view key) const {
    const std::size_t position = Position(key);
    return position == kMissing ? nullptr : &entries_[position].second;
  }
  bool Contains(std::string_view key) const { return Position(key) != kMissing; }

  // Replaces the value of an existing key in place (its position is kept) or appends.
  V& Set(const std::string& key, V value) { return Put(K(key), std::move(value)); }
  V& Set(std::string&& key, V value) { return Put(K(std::move(key)), std::move(value)); }

  V& operator[](const std::string& key) {
    if (V* found = Find(key)) return *found;
    return Set(key, V{});
  }

  bool Erase(const std::string& key) {
    const std::size_t position = Position(key);
    if (position == kMissing) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    Rehash(slots_.size());
    return true;
  }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

  // At most half the slots are in use, so probes stay short.
  static std::size_t SlotsFor(std::size_t entries) {
    std::size_t slots = 16;
    while (slots < entries * 2) slots *= 2;
    return slots;
  }
  static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

  std::size_t Position(std::string_view key) const {
    if (slots_.empty()) return kMissing;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t stored = slots_[slot];
      if (stored == 0) return kMissing;
      if (entries_[stored - 1].first == key) return stored - 1;
    }
  }
  void Index(std::size_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = Hash(std::string_view(entries_[position].first)) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(position + 1);
  }
  void Rehash(std::size_t slots) {
    slots_.assign(slots, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Index(i);
  }
  V& Put(K&& key, V value) {
    if (V* found = Find(std::string_view(key))) {
      *found = std::move(value);
      return *found;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (SlotsFor(entries_.size()) > slots_.size()) {
      Rehash(SlotsFor(entries_.size()));
    } else {
      Index(entries_.size() - 1);
    }
    return entries_.back().second;
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // entry position + 1; 0 is an empty slot
};

}  // namespace KestrionCommons::Firebase::Json
