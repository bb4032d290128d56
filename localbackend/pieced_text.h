#pragma once

// A node's rendered text with the places of its small subtrees in it, so that a write below the
// node renders only the subtree it lands in and splices that into a copy of the text.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "json_tree.h"

namespace localbackend {

class PiecedText {
 public:
  // The stored subtree at a path relative to the node (null when missing), as committed now.
  using Load = std::function<Json(const DbPath& relative)>;

  // Renders root, the node's stored value (null when missing).
  void Build(const Json& root);
  // After a write at relative path below the node: renders again the one subtree it landed in.
  // False when the write changed the layout (a key added or removed above the subtrees): Build again.
  bool Update(const DbPath& written, const Load& load);
  // Shared with the replies still being sent; a write makes a new one.
  const std::shared_ptr<const std::string>& Text() const { return text_; }

 private:
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  void BuildAt(const Json& node, DbPath& path, std::string& out);

  std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>("null");
  std::vector<Span> spans_;                 // the subtrees' texts within text_, in order
  std::map<DbPath, std::size_t> subtrees_;  // path of a subtree -> its span
  std::set<DbPath> above_;                  // nodes written around their subtrees' texts
};

}  // namespace localbackend
