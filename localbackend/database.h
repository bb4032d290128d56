#pragma once

// The realtime database behind "<base>db/<path>.json": the tree kept in SQLite by path, each
// accepted write one durable transaction before the reply goes out.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "identity.h"
#include "json_tree.h"
#include "node_store.h"
#include "push_id.h"
#include "render_cache.h"

namespace localbackend {

class Database {
 public:
  Database(std::filesystem::path file, std::function<std::int64_t()> now_ms, PushIdGenerator::Random random);

  bool Load(std::string* error);
  // Seed values are merged into the tree, objects key by key.
  bool Merge(const Json& value, std::string* error);

  // db_path: the request path after "/db/", still ending in ".json".
  void Handle(const httplib::Request& req, const std::string& db_path, const std::string& body,
              const Identity& identity, bool open, httplib::Response& res);

  Json Read(const DbPath& path) const;
  // The rendered text, kept for the next reads and brought up to date by the writes under it.
  RenderCache::Text ReadText(const DbPath& path) const;
  bool Write(const DbPath& path, const Json& value, std::string* error);

 private:
  struct Target {
    DbPath path;
    Json stored;     // null: removal
  };

  // Applies targets in one transaction after the entity tag and the rules; durable before the reply.
  void ApplyWrite(const httplib::Request& req, const DbPath& node, std::vector<Target> targets,
                  const Identity::Auth& auth, bool open, const std::string& reply_body, httplib::Response& res);
  bool WritesAllowed(const std::vector<Target>& targets, const Identity::Auth& auth) const;  // write lock held
  bool MergeAt(const DbPath& path, const Json& stored, std::vector<RenderCache::Write>& written,
               std::string* error);  // write lock held
  // Commits the open transaction with the kept texts of what it wrote; write lock held.
  bool CommitRendered(std::vector<RenderCache::Write> written, std::string* error);

  std::filesystem::path legacy_file_;  // the whole-tree file of earlier versions, taken over once
  std::function<std::int64_t()> now_ms_;
  PushIdGenerator push_ids_;

  std::mutex write_mutex_;
  NodeStore store_;

  mutable RenderCache rendered_;
};

}  // namespace localbackend
