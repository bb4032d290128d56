#pragma once

// The database tree in SQLite: every leaf value is a row keyed by its path, so a write replaces
// only the rows under the path it changes and a read assembles only the subtree asked for.
// One writer at a time (the caller serialises them) inside a transaction; readers run beside it
// on their own connections and see the last committed tree.

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "json_tree.h"

namespace localbackend {

class NodeStore {
 public:
  explicit NodeStore(std::filesystem::path file);
  ~NodeStore();
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  // Opens (or creates) the file; false with a message when it is not a database this store can use.
  bool Open(std::string* error);
  bool Empty();

  // The stored subtree at path as last committed (null when missing). Any thread.
  Json Find(const DbPath& path) const;

  // The writer's side, under the caller's write lock.
  bool Begin(std::string* error);
  // Durable (WAL, synchronous FULL) when it returns true; otherwise nothing of the transaction stays.
  bool Commit(std::string* error);
  void Rollback();
  // The subtree at path as the open transaction leaves it.
  Json FindInWrite(const DbPath& path) const;
  // Replaces the node at path with a stored value (null removes it); leaves above it go.
  bool Set(const DbPath& path, const Json& stored, std::string* error);
  // Whether the open transaction holds an object (a node with children) at path.
  bool HasChildren(const DbPath& path) const;

 private:
  sqlite3* Connect(std::string* error) const;
  sqlite3* TakeReader() const;
  void GiveBack(sqlite3* reader) const;
  bool Insert(const std::string& key, const Json& stored, std::string* error);
  bool Fail(const char* what, std::string* error) const;

  std::filesystem::path file_;
  sqlite3* writer_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* remove_under_ = nullptr;
  mutable std::mutex readers_mutex_;
  mutable std::vector<sqlite3*> readers_;  // idle reader connections
};

}  // namespace localbackend
