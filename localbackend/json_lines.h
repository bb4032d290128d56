#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace localbackend {

// An append-only list of JSON records kept as one line each, synced after every append.
// A last line cut short by a kill is dropped when the file is opened again.
class JsonLines {
 public:
  bool Open(const std::filesystem::path& path, std::string* error);
  bool Append(const nlohmann::json& record, std::string* error);
  // Replaces every record at once (atomically), for compaction.
  bool Rewrite(const nlohmann::json& records, std::string* error);
  nlohmann::json All() const;  // array, oldest first
  std::size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::filesystem::path path_;
  nlohmann::json records_ = nlohmann::json::array();
};

}  // namespace localbackend
