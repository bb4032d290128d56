#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <ranges>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/fields.h"

namespace KRCommonLib {

// One saved key/value pair of an authored map. Concrete pair classes derive from it, one per key and
// value type, so the scene format can name them.
template <class K, class V>
class KvPair {
 public:
  using KeyType = K;
  using ValueType = V;

  virtual ~KvPair() = default;

  const K& Key() const { return _key; }
  const V& Value() const { return _value; }

  // The saved form, for scene and settings data.
  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("_key", _key);
    visitor.Field("_value", _value);
  }

  template <class TPair>
  static TPair Create(K key, V value) {
    TPair pair;
    pair._key = std::move(key);
    pair._value = std::move(value);
    return pair;
  }

  // Saved fields.
  K _key{};
  V _value{};

 protected:
  KvPair() = default;
};

// A read-only map authored as a list of pairs: the list is the saved form, the map the run-time one.
// Entries enumerate in first-insertion order; a repeated key in the list keeps its first position and
// the value of its last pair. There is no run-time editing: content comes from the saved list only.
template <class TPair, class K, class V>
  requires std::derived_from<TPair, KvPair<K, V>> && std::default_initializable<TPair>
class KvDict {
 public:
  using value_type = std::pair<K, V>;

  virtual ~KvDict() = default;

  std::size_t Count() const { return _entries.size(); }
  bool ContainsKey(const K& key) const { return _index.contains(key); }

  bool TryGetValue(const K& key, V& value) const {
    const auto it = _index.find(key);
    if (it == _index.end()) {
      value = V{};
      return false;
    }
    value = _entries[it->second].second;
    return true;
  }

  // A missing key is the caller's fault and throws std::out_of_range, like std::map::at.
  const V& operator[](const K& key) const {
    const auto it = _index.find(key);
    if (it == _index.end()) throw std::out_of_range("key not found in KvDict");
    return _entries[it->second].second;
  }

  auto Keys() const { return _entries | std::views::keys; }
  auto Values() const { return _entries | std::views::values; }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

  // Before the owner is saved: the list is rewritten from the map, so repeated keys collapse.
  void OnBeforeSerialize() {
    _items.clear();
    for (const auto& [key, value] : _entries) _items.push_back(TPair::template Create<TPair>(key, value));
  }

  // After the owner is loaded: the map is rebuilt from the list.
  void OnAfterDeserialize() {
    _entries.clear();
    _index.clear();
    for (const TPair& pair : _items) {
      const auto [it, added] = _index.try_emplace(pair.Key(), _entries.size());
      if (added) {
        _entries.emplace_back(pair.Key(), pair.Value());
      } else {
        _entries[it->second].second = pair.Value();
      }
    }
  }

  // Scene and settings data set the saved list; the map follows it after every visit.
  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("_items", _items);
    OnAfterDeserialize();
  }

  // Saved field.
  std::vector<TPair> _items;

 private:
  std::vector<value_type> _entries;
  std::unordered_map<K, std::size_t> _index;
};

}  // namespace KRCommonLib
