#pragma once

// Rendered texts of the nodes clients read, kept current by the writes under them: a read answers
// from memory, and a write re-renders what it changed before it is acknowledged.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "json_tree.h"
#include "pieced_text.h"

namespace localbackend {

class RenderCache {
 public:
  // A node's text as the REST read gives it, with its entity tag computed on first use.
  class Rendered {
   public:
    explicit Rendered(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
    const std::string& Text() const { return *text_; }
    const std::string& Etag() const;

   private:
    std::shared_ptr<const std::string> text_;
    mutable std::once_flag etag_once_;
    mutable std::string etag_;
  };
  using Text = std::shared_ptr<const Rendered>;
  using Write = std::pair<DbPath, Json>;  // a stored value (null: removal) put at a path

  // node_limit: the largest text kept; bigger nodes are rendered for each read.
  // total_limit: the texts kept at once; the least recently read go first.
  RenderCache(std::size_t node_limit, std::size_t total_limit);

  // The node's text: kept, or loaded once with load (the stored node as last committed) while
  // readers that arrive meanwhile wait for that load.
  Text Read(const DbPath& path, const std::function<Json()>& load);

  // The kept texts a write changes, rendered before its commit and put in right after it.
  struct Staged {
    std::vector<Write> writes;
    std::vector<std::pair<DbPath, Text>> texts;
  };
  // Called by the one writer inside its transaction: the kept nodes render again what the writes
  // changed, read with load (the stored node at a path as the transaction leaves it).
  Staged Stage(std::vector<Write> writes, const std::function<Json(const DbPath&)>& load);
  // After the commit (committed) or its failure: the new texts go in and loads under way take the
  // writes, or the nodes the failed write had rendered are let go.
  void Finish(Staged staged, bool committed);

 private:
  struct Entry {
    PiecedText pieces;
    Text text;
    std::uint64_t used = 0;
  };
  struct Load {
    std::vector<Write> since;  // writes committed since the load began, relative to the node
    Text text;
  };

  void Keep(const DbPath& path, std::shared_ptr<Entry> entry);  // mutex held

  const std::size_t node_limit_;
  const std::size_t total_limit_;
  std::mutex mutex_;
  std::condition_variable loaded_;
  std::map<DbPath, std::shared_ptr<Entry>> entries_;
  std::map<DbPath, std::shared_ptr<Load>> loads_;
  std::size_t kept_bytes_ = 0;
  std::uint64_t reads_ = 0;
};

}  // namespace localbackend
