#pragma once

// Cloud storage: object metadata, "?alt=media" content with Range requests, and the simple
// upload. Objects live under the storage folder in files named by a hash of bucket and name,
// so no object name ever becomes a path.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "identity.h"

namespace localbackend {

class Storage {
 public:
  Storage(std::filesystem::path folder, std::function<std::int64_t()> now_ms);

  bool Prepare(std::string* error);
  // A seed file stored as an object.
  bool Import(const std::string& bucket, const std::string& name, const std::filesystem::path& file,
              std::string* error);

  // rest: the raw request path after "/v0/b/".
  void HandleGet(const httplib::Request& req, const std::string& rest, httplib::Response& res);
  void HandleUpload(const httplib::Request& req, const std::string& rest, const httplib::ContentReader& reader,
                    const Identity& identity, bool open, std::uint64_t upload_limit, httplib::Response& res);

  // The name as the app escapes it decoded ("+" a space, "%2f" a slash); nothing when the
  // escape is broken or the name could leave the storage folder.
  static std::optional<std::string> DecodeObjectName(std::string_view escaped, bool plus_is_space);
  static std::string ContentTypeFor(const std::string& name);

 private:
  using Feed = std::function<bool(const std::function<bool(const char*, std::size_t)>& sink)>;
  enum class StoreResult { Stored, TooLarge, Forbidden, Failed };
  // Who stores an object: the uploader recorded with it, and whether they may replace anyone's.
  struct Uploader {
    std::string uid;
    bool replaces_any = false;
  };

  // May uploader put an object where metadata (nothing: no object yet) is stored?
  static bool MayReplace(const Uploader& uploader, const std::optional<nlohmann::json>& metadata);
  // Removes content files that no metadata names (left by a kill between the two writes).
  void RemoveOrphans();

  std::string KeyOf(const std::string& bucket, const std::string& name) const;
  std::optional<nlohmann::json> MetadataOf(const std::string& key) const;
  StoreResult Store(const std::string& bucket, const std::string& name, const std::string& content_type,
                    const Uploader& uploader, const Feed& feed, std::uint64_t limit, nlohmann::json& metadata,
                    std::string* error);

  std::filesystem::path folder_;
  std::function<std::int64_t()> now_ms_;
  std::mutex mutex_;  // the swap of an object's metadata and content file
  std::int64_t last_generation_ = 0;
};

}  // namespace localbackend
