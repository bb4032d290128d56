#pragma once

// A node's rendered text kept in pieces, one per small subtree, so that a write below it renders
// only the piece it lands in and the text is put together again by copying.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "json_tree.h"

namespace localbackend {

class PiecedText {
 public:
  // Renders root (the node's stored value; null when missing) in pieces.
  void Build(const Json& root);
  // After a write at relative path below the node, root being the node's value now: renders the
  // one piece the write landed in. False when the write changed the layout (a key added or removed
  // above the pieces): Build again.
  bool Update(const DbPath& written, const Json& root);
  std::string Joined() const;

 private:
  struct Piece {
    std::string text;
    bool subtree = false;  // the rendering of the subtree at its path; otherwise the glue between
  };
  void BuildAt(const Json& node, DbPath& path, std::string& glue);

  std::vector<Piece> pieces_;
  std::map<DbPath, std::size_t> subtrees_;  // path of a subtree piece -> its index
  std::set<DbPath> above_;                  // nodes rendered as glue around their children's pieces
  std::size_t bytes_ = 0;
};

}  // namespace localbackend
