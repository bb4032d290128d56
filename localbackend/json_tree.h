#pragma once

// The database's one JSON tree, kept in stored form: no nulls, no empty objects, no arrays
// (an array is kept as an object keyed "0".."n-1" and read back as an array).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace localbackend {

using Json = nlohmann::json;
using DbPath = std::vector<std::string>;

// Levels a value may be nested in the tree, counted from the root, as the real service allows.
inline constexpr std::size_t kMaxDepth = 32;

// Whether the JSON text nests arrays and objects at most max_depth levels deep; read without
// recursion and without parsing, so that it can run before anything else looks at a body.
bool JsonDepthWithin(std::string_view text, std::size_t max_depth);

// "a/b/" -> {"a","b"}; empty segments are skipped, so a trailing "/" names the same node.
// False with a message when a segment holds a character the database does not allow.
bool ParseDbPath(std::string_view text, DbPath& out, std::string* error);

// A request value in stored form; false with a message when one of its keys is not allowed or a
// number is out of range (not finite, or a whole number above the signed 64-bit range).
bool ToStored(const Json& value, Json& out, std::string* error);

// A stored value as the REST read gives it: objects whose keys are mostly 0..n become arrays.
Json Render(const Json& stored);

// The same as JSON text, written straight from the stored form (no copy of the tree).
std::string RenderText(const Json* stored);

// The pieces of RenderText, for texts put together from parts: a stored value, the array length
// it reads back with (none: an object or a leaf), an object key as it is written.
void AppendRendered(const Json& stored, std::string& out);
std::optional<std::size_t> RenderedArrayLength(const Json& stored);
void AppendRenderedKey(const std::string& key, std::string& out);

// Entity tag of a rendered text; a missing node ("null") has the tag "null_etag".
std::string EtagOf(std::string_view rendered_text);

class JsonTree {
 public:
  const Json& Root() const { return root_; }
  void Reset(Json stored_root) { root_ = std::move(stored_root); }

  // The stored node at path, or nullptr.
  const Json* Find(const DbPath& path) const;
  // The rendered node at path (null when missing).
  Json Read(const DbPath& path) const;

  // Replaces the node at path; a null value removes it, and ancestors left empty go too.
  void Set(const DbPath& path, Json stored);

 private:
  Json root_;
};

}  // namespace localbackend
