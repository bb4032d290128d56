#pragma once

// The realtime database: one JSON tree behind "<base>db/<path>.json", written to its file
// atomically after every accepted write, before the reply goes out.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include <httplib.h>

#include "identity.h"
#include "json_tree.h"
#include "push_id.h"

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
  // The rendered text, shared by every read of the same node until the next write.
  std::shared_ptr<const std::string> ReadText(const DbPath& path) const;
  bool Write(const DbPath& path, const Json& value, std::string* error);

 private:
  struct Target {
    DbPath path;
    Json stored;     // null: removal
  };

  // Applies targets under the tree lock after the rules and the entity tag; then waits until the
  // tree that holds them is on disk.
  void ApplyWrite(const httplib::Request& req, const DbPath& node, std::vector<Target> targets,
                  const Identity::Auth& auth, bool open, const std::string& reply_body, httplib::Response& res);
  bool WaitDurable(std::uint64_t version, std::string* error);
  bool WritesAllowed(const std::vector<Target>& targets, const Identity::Auth& auth) const;  // tree lock held

  std::filesystem::path file_;
  std::function<std::int64_t()> now_ms_;
  PushIdGenerator push_ids_;

  mutable std::shared_mutex tree_mutex_;
  JsonTree tree_;
  std::uint64_t version_ = 0;

  mutable std::mutex cache_mutex_;
  mutable std::map<std::string, std::pair<std::uint64_t, std::shared_ptr<const std::string>>> read_cache_;

  std::mutex flush_mutex_;
  std::condition_variable flushed_;
  std::uint64_t durable_version_ = 0;
  bool flushing_ = false;
};

}  // namespace localbackend
