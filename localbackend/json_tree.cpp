/*
 * Holds a JSON tree in a stored form and turns it into the form clients see. ToStored makes arrays
 * into objects keyed by index and drops nulls and empty containers; Set places such a value at a
 * parsed path and Find walks to it. On the way out, Render builds a JSON value and RenderInto
 * writes text directly, both asking ArrayLength whether an object should read back as an array.
 * EtagOf then hashes the rendered text.
 */
#include "json_tree.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "http_util.h"

namespace localbackend {

namespace {

// Counted in bytes, so a key of multi-byte characters reaches the limit with fewer characters.
constexpr std::size_t kMaxKeyBytes = 768;

bool KeyAllowed(std::string_view key, bool slash_allowed) {
  // The tree is kept as JSON text: a key that is no UTF-8 would come back from the file as another key.
  if (key.empty() || key.size() > kMaxKeyBytes || !IsUtf8Text(key)) return false;
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return false;
    if (c == '.' || c == '$' || c == '#' || c == '[' || c == ']') return false;
    if (c == '/' && !slash_allowed) return false;
  }
  return true;
}

// Integers must fit a signed 64-bit value: 9223372036854775807 passes and 9223372036854775808 is
// refused. Floats only have to be finite.
bool NumberInRange(const Json& value) {
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_number_unsigned()) {
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  }
  return true;
}

// Canonical array index: "0" or digits without a leading zero, small enough for an index.
bool ArrayIndex(std::string_view key, std::size_t& index) {
  // At most nine digits, so the value cannot overflow the index. "07" is refused because it would
  // be a second spelling of 7.
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return false;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
  return ec == std::errc() && end == key.data() + key.size();
}

}  // namespace

// Scans the raw text without recursion, so the depth can be checked before anything is parsed. It
// does not validate the JSON: stray closing brackets are ignored. With max_depth 2, "[[1]]" passes
// and "[[[" fails at the third bracket.
bool JsonDepthWithin(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string and expose brackets
        // inside it.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

// Empty segments are dropped, so "/a//b/" gives a, b, and both "" and "/" give the empty path,
// which is the root. On failure, out keeps the segments accepted before the bad one.
bool ParseDbPath(std::string_view text, DbPath& out, std::string* error) {
  out.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) slash = text.size();
    std::string_view segment = text.substr(start, slash - start);
    if (!segment.empty()) {
      if (!KeyAllowed(segment, false)) {
        if (error) *error = "Invalid path: Invalid token in path";
        return false;
      }
      out.emplace_back(segment);
    }
    start = slash + 1;
  }
  return true;
}

// Works from the leaves up, so emptiness spreads: {"a":{"b":null},"c":[5,null,7]} becomes
// {"c":{"0":5,"2":7}}. On failure out is left untouched, even if earlier children converted.
bool ToStored(const Json& value, Json& out, std::string* error) {
  if (value.is_object() || value.is_array()) {
    Json result = Json::object();
    auto add = [&](const std::string& key, const Json& child) {
      Json stored;
      if (!ToStored(child, stored, error)) return false;
      if (!stored.is_null()) result[key] = std::move(stored);
      return true;
    };
    if (value.is_object()) {
      for (const auto& [key, child] : value.items()) {
        if (!KeyAllowed(key, false)) {
          if (error) {
            *error = "Invalid data; couldn't parse key \"" + key +
                     "\". Keys must not contain '/', '.', '#', '$', '[', or ']'";
          }
          return false;
        }
        if (!add(key, child)) return false;
      }
    } else {
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!add(std::to_string(i), value[i])) return false;
      }
    }
    // An empty container becomes null, which makes the caller one level up leave out its key.
    out = result.empty() ? Json() : std::move(result);
    return true;
  }
  if (!NumberInRange(value)) {
    if (error) *error = "Invalid data; a number is out of range";
    return false;
  }
  out = value;
  return true;
}

namespace {

// The array length when stored reads back as an array: all keys are indexes and more than half
// of 0..max are present, as the real service decides.
std::optional<std::size_t> ArrayLength(const Json& stored) {
  if (!stored.is_object() || stored.empty()) return std::nullopt;
  std::size_t max_index = 0;
  for (const auto& [key, child] : stored.items()) {
    std::size_t index = 0;
    if (!ArrayIndex(key, index)) return std::nullopt;
    max_index = std::max(max_index, index);
  }
  // Keys 0 and 2 give 4 > 3, so the length is 3 with a hole at 1. Keys 0 and 3 give 4 <= 4 and
  // stay an object.
  if (stored.size() * 2 <= max_index + 1) return std::nullopt;
  return max_index + 1;
}

// Text without quotes, backslashes, control characters or bytes above ASCII goes out as it is;
// anything else through the library, which escapes it and replaces broken UTF-8.
void AppendString(const std::string& text, std::string& out) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
      // One such byte hands the whole string to the library, which also adds the quotes.
      out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
  }
  out += '"';
  out += text;
  out += '"';
}

void AppendLeaf(const Json& stored, std::string& out) {
  // Enough for the longest 64-bit integers, which take 20 characters with the sign; to_chars adds
  // no terminator.
  char digits[24];
  switch (stored.type()) {
    case Json::value_t::string:
      return AppendString(stored.get_ref<const std::string&>(), out);
    case Json::value_t::number_integer: {
      const auto end = std::to_chars(digits, digits + sizeof digits, stored.get<std::int64_t>()).ptr;
      out.append(digits, end);
      return;
    }
    case Json::value_t::number_unsigned: {
      const auto end = std::to_chars(digits, digits + sizeof digits, stored.get<std::uint64_t>()).ptr;
      out.append(digits, end);
      return;
    }
    case Json::value_t::boolean:
      out += stored.get<bool>() ? "true" : "false";
      return;
    default:
      out += stored.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// Must make the same choices as Render, because both present the same stored data.
void RenderInto(const Json& stored, std::string& out) {
  if (!stored.is_object()) return AppendLeaf(stored, out);
  if (const auto length = ArrayLength(stored)) {
    out += '[';
    for (std::size_t i = 0; i < *length; ++i) {
      if (i > 0) out += ',';
      // Goes by index rather than by iterating, since keys in text order would put "10" before
      // "2". Holes are written as null.
      const auto it = stored.find(std::to_string(i));
      if (it == stored.end()) {
        out += "null";
      } else {
        RenderInto(*it, out);
      }
    }
    out += ']';
    return;
  }
  out += '{';
  bool first = true;
  for (const auto& [key, child] : stored.items()) {
    if (!first) out += ',';
    first = false;
    AppendString(key, out);
    out += ':';
    RenderInto(child, out);
  }
  out += '}';
}

}  // namespace

Json Render(const Json& stored) {
  if (!stored.is_object()) return stored;
  if (const auto length = ArrayLength(stored)) {
    Json array = Json::array();
    // The new elements start as null, so indexes without a stored key need no further work.
    array.get_ref<Json::array_t&>().resize(*length);
    for (const auto& [key, child] : stored.items()) {
      std::size_t index = 0;
      // The result needs no check: ArrayLength has already accepted each key as an index.
      ArrayIndex(key, index);
      array[index] = Render(child);
    }
    return array;
  }
  Json object = Json::object();
  for (const auto& [key, child] : stored.items()) object[key] = Render(child);
  return object;
}

void AppendRendered(const Json& stored, std::string& out) { RenderInto(stored, out); }

std::optional<std::size_t> RenderedArrayLength(const Json& stored) { return ArrayLength(stored); }

void AppendRenderedKey(const std::string& key, std::string& out) { AppendString(key, out); }

// Accepts the null pointer that Find returns for an absent value.
std::string RenderText(const Json* stored) {
  if (!stored) return "null";
  std::string out;
  RenderInto(*stored, out);
  return out;
}

std::string EtagOf(std::string_view rendered_text) {
  // Only an absent value matches here; the string "null" is rendered with its quotes and gets
  // hashed.
  if (rendered_text == "null") return "null_etag";
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(rendered_text.data()), rendered_text.size());
  // The length includes the terminating zero, so the buffer can be returned as a C string.
  char encoded[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return encoded;
}

// The pointer refers into the tree itself, so it must not be kept across a Set. A path that runs
// through a leaf counts as absent.
const Json* JsonTree::Find(const DbPath& path) const {
  const Json* node = &root_;
  for (const auto& key : path) {
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node->is_null() ? nullptr : node;
}

Json JsonTree::Read(const DbPath& path) const {
  const Json* node = Find(path);
  return node ? Render(*node) : Json();
}

// Expects a value in the form ToStored produces. A null deletes, and anything else creates the
// missing levels.
void JsonTree::Set(const DbPath& path, Json stored) {
  if (path.empty()) {
    root_ = std::move(stored);
    return;
  }
  if (stored.is_null()) {
    // Walk down remembering the chain, then erase and prune empty parents.
    std::vector<Json*> chain{&root_};
    // Stops one short of the end, so that chain[i] is the parent holding path[i].
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      Json* node = chain.back();
      if (!node->is_object()) return;
      auto it = node->find(path[i]);
      if (it == node->end()) return;
      chain.push_back(&*it);
    }
    // Erases upward until a parent still has other children. If c is the only leaf in a/b/c,
    // removing it takes b and a along and the root becomes null.
    for (std::size_t i = path.size(); i-- > 0;) {
      Json* parent = chain[i];
      // The last parent can be a leaf: deleting a/b while a is 5 changes nothing.
      if (!parent->is_object()) return;
      parent->erase(path[i]);
      if (!parent->empty()) return;
    }
    root_ = Json();
    return;
  }
  Json* node = &root_;
  for (const auto& key : path) {
    // A leaf in the way is replaced: setting a/b to 1 while a is 5 gives {"a":{"b":1}}.
    if (!node->is_object()) *node = Json::object();
    node = &(*node)[key];
  }
  *node = std::move(stored);
}

}  // namespace localbackend
