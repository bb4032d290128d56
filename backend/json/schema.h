/*
 * Converts between JSON documents and C++ records from one list of members per type.
 * Schema<T>::Get() builds that list on first use; ReadObject looks up each key of the document in
 * it, and WriteObject walks it in declaration order. Both hand single values to the Codec of the
 * member's type, which calls back into them for nested records, lists and maps. Reading consumes
 * the document, because texts are moved out of it. A ReadError collects its path while it climbs
 * through these levels, and FromValue turns it into an error text.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/json/json_value.h"
#include "backend/json/ordered_map.h"

namespace KestrionCommons::Firebase::Json {

// Full: what the JSON writer sends, computed properties included. Stored: only the stored
// members, the form kept in the binary user files.
enum class WriteMode { Full, Stored };

// Declared ahead because the Record concept below names it before its body is given.
template <class T>
class Schema;

// A record lists its members once, in a static `Describe(schema)`; the reader, the writer and
// the binary store all work from that list.
template <class T>
concept Record = requires(Schema<T>& schema) { T::Describe(schema); };

// Declared ahead for the lambdas in Schema. A specialisation for a type must be visible before a
// Describe that uses that type is compiled, otherwise the general record form would be picked.
template <class X>
struct Codec;

template <class T>
class Schema {
 public:
  using Reader = std::function<void(T&, Value&)>;
  using Writer = std::function<void(const T&, Value&, WriteMode)>;
  // One entry of the list, with the member's type erased behind the two functions so that members
  // of different types fit in one vector.
  struct Member {
    std::string key;
    Reader read;  // empty for a computed property without setter
    Writer write;
    // False for computed properties: they are left out in Stored mode, as their values come from
    // getters.
    bool stored;
  };

  // C is deduced apart from T because a pointer to an inherited member has the base class in its
  // type; the assertion keeps unrelated classes out.
  template <class C, class V>
  void Field(std::string key, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    members_.push_back({std::move(key),
                        [member](T& t, Value& j) { Codec<V>::Read(j, static_cast<C&>(t).*member); },
                        [member](const T& t, Value& out, WriteMode mode) {
                          Codec<V>::Write(out, static_cast<const C&>(t).*member, mode);
                        },
                        true});
  }

  // The empty Reader makes ReadObject skip the key, so a document written in Full mode can be read
  // back although it contains values that cannot be set. The getter may return a const reference;
  // decay_t strips it to find the codec.
  template <class C, class R>
  void Computed(std::string key, R (C::*getter)() const) {
    static_assert(std::is_base_of_v<C, T>);
    using V = std::decay_t<R>;
    members_.push_back({std::move(key), Reader{},
                        [getter](const T& t, Value& out, WriteMode mode) {
                          Codec<V>::Write(out, (static_cast<const C&>(t).*getter)(), mode);
                        },
                        false});
  }

  // A computed property with a setter: written like the others, and read through the setter.
  template <class C, class R, class A>
  void Property(std::string key, R (C::*getter)() const, void (C::*setter)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using V = std::decay_t<R>;
    using In = std::decay_t<A>;
    members_.push_back({std::move(key),
                        [setter](T& t, Value& j) {
                          // The value is read into a local first, so the setter is not called when
                          // the conversion throws.
                          In value{};
                          Codec<In>::Read(j, value);
                          (static_cast<C&>(t).*setter)(std::move(value));
                        },
                        [getter](const T& t, Value& out, WriteMode mode) {
                          Codec<V>::Write(out, (static_cast<const C&>(t).*getter)(), mode);
                        },
                        false});
  }

  const std::vector<Member>& members() const { return members_; }

  // The member for a key: by exact name first, otherwise the first whose key differs only in letter case.
  const Member* Find(const std::string& key) const {
    // With members "id" and "ID" declared in that order, the key "ID" finds the second by exact
    // name, while "Id" falls through to the folded index and finds the first.
    if (auto it = exact_.find(key); it != exact_.end()) return &members_[it->second];
    if (auto it = folded_.find(Fold(key)); it != folded_.end()) return &members_[it->second];
    return nullptr;
  }

  // The static local is initialised once, even when several threads ask at the same time, and is
  // const afterwards. Index has to follow Describe: a member added later would be written but
  // never found by Find.
  static const Schema& Get() {
    static const Schema schema = [] {
      Schema built;
      T::Describe(built);
      built.Index();
      return built;
    }();
    return schema;
  }

 private:
  // Folds ASCII letters only and leaves other bytes alone, so the result does not depend on the
  // locale and UTF-8 sequences stay intact.
  static std::string Fold(std::string_view key) {
    std::string folded(key);
    for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return folded;
  }
  // Stores positions rather than pointers, which stay right when the schema is moved or copied out
  // of its builder. try_emplace keeps the first member when two keys collide.
  void Index() {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      exact_.try_emplace(members_[i].key, i);
      folded_.try_emplace(Fold(members_[i].key), i);
    }
  }

  std::vector<Member> members_;
  std::unordered_map<std::string, std::size_t> exact_;
  std::unordered_map<std::string, std::size_t> folded_;
};

// Works in document order, so with a repeated key the last value wins and setters run in the order
// of the text. Unknown keys are ignored, and members without a key keep what they held before the
// call.
template <Record T>
void ReadObject(Value& json, T& out) {
  if (!json.is_object()) {
    throw ReadError("Cannot read a JSON " + std::string(json.type_name()) + " into an object.");
  }
  const Schema<T>& schema = Schema<T>::Get();
  for (auto& [key, value] : json.get_ref<Value::object_t&>()) {
    const auto* member = schema.Find(key);
    if (member == nullptr || !member->read) continue;
    try {
      // Caught by reference and rethrown with a bare throw, so every level extends the same error.
      // For an object in place of a text at videos, a, tags, entry 1, the path grows as "[1]",
      // "tags", "a", "videos".
      member->read(out, value);
    } catch (ReadError& error) {
      error.Within(key);
      throw;
    }
  }
}

template <Record T>
void WriteObject(Value& out, const T& record, WriteMode mode) {
  out = Value::object();
  auto& object = out.get_ref<Value::object_t&>();
  const auto& members = Schema<T>::Get().members();
  object.reserve(members.size());
  for (const auto& member : members) {
    if (mode == WriteMode::Stored && !member.stored) continue;
    // Appends to the underlying vector without the search for an equal key that the ordered
    // object's own emplace makes. This keeps writing linear, but two members declared with the
    // same key would both be written.
    object.emplace_back(member.key, nullptr);
    member.write(record, object.back().second, mode);
  }
}

// Nested records: every type with a Describe.
template <class X>
struct Codec {
  static_assert(Record<X>, "no JSON form for this type");
  static void Read(Value& json, X& out) {
    // Resets the record first, so a repeated key replaces the earlier nested record instead of
    // merging with it.
    out = X{};
    ReadObject(json, out);
  }
  static void Write(Value& out, const X& value, WriteMode mode) { WriteObject(out, value, mode); }
};

template <>
struct Codec<std::string> {
  // The document is the reader's own, so its texts are moved, not copied.
  static void Read(Value& json, std::string& out) {
    if (json.is_string()) {
      out = std::move(json.get_ref<std::string&>());
    } else {
      // Null reads as an empty text here, whereas the number and flag codecs pass it to readers
      // that throw. Objects and arrays are refused by ReadText.
      out = json.is_null() ? std::string() : ReadText(json);
    }
  }
  static void Write(Value& out, const std::string& value, WriteMode) { out = value; }
};

template <>
struct Codec<int32_t> {
  static void Read(Value& json, int32_t& out) { out = ReadInt32(json); }
  static void Write(Value& out, int32_t value, WriteMode) { out = value; }
};

template <>
struct Codec<int64_t> {
  static void Read(Value& json, int64_t& out) { out = ReadInt64(json); }
  static void Write(Value& out, int64_t value, WriteMode) { out = value; }
};

template <>
struct Codec<float> {
  static void Read(Value& json, float& out) { out = ReadFloat(json); }
  static void Write(Value& out, float value, WriteMode) { out = WriteFloat(value); }
};

template <>
struct Codec<double> {
  static void Read(Value& json, double& out) { out = ReadDouble(json); }
  static void Write(Value& out, double value, WriteMode) { out = value; }
};

template <>
struct Codec<bool> {
  static void Read(Value& json, bool& out) { out = ReadBool(json); }
  static void Write(Value& out, bool value, WriteMode) { out = value; }
};

template <>
struct Codec<DateTime> {
  static void Read(Value& json, DateTime& out) { out = ReadDateTime(json); }
  static void Write(Value& out, const DateTime& value, WriteMode) { out = DateTimeText(value); }
};

// A member that is never set: written as null, its key ignored on reading.
template <>
struct Codec<std::nullptr_t> {
  static void Read(Value&, std::nullptr_t&) {}
  static void Write(Value& out, std::nullptr_t, WriteMode) { out = nullptr; }
};

template <class X>
struct Codec<std::optional<X>> {
  static void Read(Value& json, std::optional<X>& out) {
    // The empty-text rule covers arithmetic types only, flags included. An optional text holding
    // "" therefore stays present and empty.
    if (json.is_null() || (std::is_arithmetic_v<X> && IsAbsent(json))) {
      out.reset();
      return;
    }
    // A failed conversion throws before the assignment, so the previous content of the member is
    // left untouched.
    X value{};
    Codec<X>::Read(json, value);
    out = std::move(value);
  }
  static void Write(Value& out, const std::optional<X>& value, WriteMode mode) {
    if (value) {
      Codec<X>::Write(out, *value, mode);
    } else {
      out = nullptr;
    }
  }
};

// Null and an empty pointer stand for each other in both directions.
template <class R>
struct Codec<std::shared_ptr<R>> {
  static void Read(Value& json, std::shared_ptr<R>& out) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    // Fills a new record rather than the one already pointed to, so other holders of the old
    // pointer see no change.
    auto record = std::make_shared<R>();
    ReadObject(json, *record);
    out = std::move(record);
  }
  static void Write(Value& out, const std::shared_ptr<R>& value, WriteMode mode) {
    if (value) {
      WriteObject(out, *value, mode);
    } else {
      out = nullptr;
    }
  }
};

// The lists' shared steps: only an array reads as a list, an entry's error names its position, and
// each item is written into a new entry of one array.
inline void RequireList(const Value& json) {
  // Null is refused too; a list that may be null has to be wrapped in an optional.
  if (!json.is_array()) throw ReadError("Cannot read a JSON " + std::string(json.type_name()) + " into a list.");
}
// Passes entries by mutable reference so that the codecs can move texts out of them. The index is
// counted outside the try block because the handler needs it for the path.
template <class ReadOne>
void ReadEntries(Value& json, ReadOne read) {
  std::size_t index = 0;
  for (auto& entry : json) {
    try {
      read(entry, index);
    } catch (ReadError& error) {
      error.Within("[" + std::to_string(index) + "]");
      throw;
    }
    ++index;
  }
}
template <class Items, class WriteOne>
void WriteEntries(Value& out, const Items& items, WriteOne write) {
  out = Value::array();
  auto& array = out.get_ref<Value::array_t&>();
  array.reserve(items.size());
  for (const auto& item : items) write(array.emplace_back(), item);
}

template <class X>
struct Codec<std::vector<X>> {
  static void Read(Value& json, std::vector<X>& out) {
    RequireList(json);
    out.clear();
    out.reserve(json.size());
    ReadEntries(json, [&](Value& entry, std::size_t) { Codec<X>::Read(entry, out.emplace_back()); });
  }
  static void Write(Value& out, const std::vector<X>& value, WriteMode mode) {
    WriteEntries(out, value, [mode](Value& entry, const X& item) { Codec<X>::Write(entry, item, mode); });
  }
};

template <class X>
inline constexpr bool kIsRecordPointer = false;
// Lets the map codec decide at compile time whether null entries are dropped.
template <class R>
inline constexpr bool kIsRecordPointer<std::shared_ptr<R>> = true;

// Writes an object in Full mode and an array of pairs in Stored mode, and accepts either when
// reading. Keys "b" then "a" are stored as [["b",…],["a",…]], since an object would come back
// sorted by key from the conversion in ToStored.
template <class X, class K>
struct Codec<OrderedMap<X, K>> {
  static void Read(Value& json, OrderedMap<X, K>& out) {
    out.clear();
    if (json.is_object()) {
      auto& object = json.get_ref<Value::object_t&>();
      out.reserve(object.size());
      for (auto& [key, value] : object) ReadEntry(key, value, out);
      return;
    }
    if (json.is_array()) {  // the stored form, which keeps the order through the binary store
      for (auto& pair : json) {
        // The size is checked before the elements are used, and the key must be a real text:
        // numbers are not converted to keys here.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
          throw ReadError("Cannot read a JSON array entry into a map entry.");
        }
        ReadEntry(pair[0].get_ref<const std::string&>(), pair[1], out);
      }
      return;
    }
    throw ReadError("Cannot read a JSON " + std::string(json.type_name()) + " into a map.");
  }
  static void Write(Value& out, const OrderedMap<X, K>& value, WriteMode mode) {
    if (mode == WriteMode::Stored) {
      out = Value::array();
      for (const auto& [key, entry] : value) {
        Value pair = Value::array({std::string_view(key), nullptr});
        Codec<X>::Write(pair[1], entry, mode);
        out.push_back(std::move(pair));
      }
      return;
    }
    out = Value::object();
    auto& object = out.get_ref<Value::object_t&>();
    object.reserve(value.size());
    for (const auto& [key, entry] : value) {
      // As in WriteObject, the append skips the duplicate search, which the map makes needless
      // because its keys are already unique.
      object.emplace_back(std::string(std::string_view(key)), nullptr);
      Codec<X>::Write(object.back().second, entry, mode);
    }
  }

 private:
  static void ReadEntry(const std::string& key, Value& value, OrderedMap<X, K>& out) {
    // A record map never holds an empty slot: the lists built from it would hand it on.
    if constexpr (kIsRecordPointer<X>) {
      // Returning before Set also means that a null under a repeated key does not remove the
      // record read earlier.
      if (value.is_null()) return;
    }
    X entry{};
    try {
      Codec<X>::Read(value, entry);
    } catch (ReadError& error) {
      error.Within(key);
      throw;
    }
    // Reached only after a successful read, so a failed entry is never in the map. A repeated key
    // takes the new value but keeps its first position: b, a, b ends as b, a.
    out.Set(key, std::move(entry));
  }
};

// The reader's answer: a value, nothing (the text "null"), or an error text.
template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;
  // False for the text "null" as well, so a caller must also test value before using it.
  bool failed() const { return !error.empty(); }
};

// Reads the document, moving its texts into the value.
template <class T>
Parsed<T> FromValue(Value json) {
  Parsed<T> result;
  if (json.is_null()) return result;
  try {
    // Read into a local so that a failure halfway never exposes a partly filled value. Only
    // ReadError is turned into a text; other exceptions pass through.
    T value{};
    Codec<T>::Read(json, value);
    result.value = std::move(value);
  } catch (const ReadError& error) {
    result.error = error.Describe();
  }
  return result;
}

// An empty text is a parse failure, unlike the text "null", which gives neither a value nor an
// error.
template <class T>
Parsed<T> Deserialize(std::string_view text) {
  std::string error;
  auto json = Parse(text, error);
  if (!json) return {std::nullopt, error};
  return FromValue<T>(std::move(*json));
}

template <class T>
Value ToValue(const T& value, WriteMode mode = WriteMode::Full) {
  Value out;
  Codec<T>::Write(out, value, mode);
  return out;
}

template <class T>
std::string Serialize(const T& value) {
  return Dump(ToValue(value));
}

// The form kept in the binary user files: stored members only, maps as ordered key-value pairs.
template <class T>
nlohmann::json ToStored(const T& value) {
  // The plain json type sorts object members by name. Records survive this because their members
  // are looked up by key; maps rely on the array form.
  return nlohmann::json(ToValue(value, WriteMode::Stored));
}

template <class T>
Parsed<T> FromStored(const nlohmann::json& json) {
  // Makes a copy for the reader to consume, so the caller's document stays whole.
  return FromValue<T>(Value(json));
}

}  // namespace KestrionCommons::Firebase::Json
