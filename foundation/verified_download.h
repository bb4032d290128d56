#pragma once

// A download into a file that takes the MD5 of the bytes as they arrive, and what the storage
// service says an object is, so that a finished transfer is stored only when it is the whole object.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/web/web_request_handlers.h"

namespace KestrionCommons::Utils {

class DownloadHandlerVerifiedFile : public engine::DownloadHandlerFile {
 public:
  explicit DownloadHandlerVerifiedFile(std::filesystem::path path);
  ~DownloadHandlerVerifiedFile() override;

  // Once the request is done.
  std::uint64_t Size() const { return size_; }
  std::string Md5Base64() const;

 protected:
  bool Receive(const char* bytes, std::size_t size, std::string& error) override;

 private:
  struct Digest;
  std::unique_ptr<Digest> digest_;
  std::uint64_t size_ = 0;
};

// An object as its storage metadata describes it; a member it does not give stays empty.
struct StoredObject {
  std::optional<std::uint64_t> size;
  std::string md5Base64;
};

// The metadata address of a storage media URL (".../o/<name>?alt=media..." without its query);
// empty for any other URL.
std::string StorageMetadataUrl(const std::string& mediaUrl);
// The size and MD5 of a metadata reply; nothing when the reply is not such metadata.
std::optional<StoredObject> ParseStorageMetadata(std::string_view json);
// Empty when the download is the object; otherwise why not.
std::string Mismatch(const StoredObject& expected, const DownloadHandlerVerifiedFile& received);

}  // namespace KestrionCommons::Utils
