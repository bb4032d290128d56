#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "backend/json/schema.h"
#include "engine/core/component.h"
#include "foundation/singleton_component.h"

namespace KRFirebaseLib {

// Reads the storage service's metadata of a stored file by URL and keeps every answer for the run.
class FbStorage : public KRCommonLib::SingletonComponent<FbStorage> {
 public:
  struct MetaData {
    std::optional<std::string> Name;
    std::optional<std::string> Bucket;
    int64_t Generation = 0;
    int32_t Metageneration = 0;
    std::optional<std::string> ContentType;
    KestrionCommons::Firebase::Json::DateTime TimeCreated;
    KestrionCommons::Firebase::Json::DateTime Updated;
    std::optional<std::string> StorageClass;
    int64_t Size = 0;
    std::optional<std::string> MD5Hash;
    std::optional<std::string> ContentEncoding;
    std::optional<std::string> ContentDisposition;
    std::optional<std::string> CRC32c;
    std::optional<std::string> ETag;
    std::optional<std::string> DownloadTokens;

    template <class S>
    static void Describe(S& s) {
      s.Field("Name", &MetaData::Name);
      s.Field("Bucket", &MetaData::Bucket);
      s.Field("Generation", &MetaData::Generation);
      s.Field("Metageneration", &MetaData::Metageneration);
      s.Field("ContentType", &MetaData::ContentType);
      s.Field("TimeCreated", &MetaData::TimeCreated);
      s.Field("Updated", &MetaData::Updated);
      s.Field("StorageClass", &MetaData::StorageClass);
      s.Field("Size", &MetaData::Size);
      s.Field("MD5Hash", &MetaData::MD5Hash);
      s.Field("ContentEncoding", &MetaData::ContentEncoding);
      s.Field("ContentDisposition", &MetaData::ContentDisposition);
      s.Field("CRC32c", &MetaData::CRC32c);
      s.Field("ETag", &MetaData::ETag);
      s.Field("DownloadTokens", &MetaData::DownloadTokens);
    }
  };
  using Callback = std::function<void(const MetaData&)>;

  // The cached answer at once, else the metadata reply read when it arrives (nothing when `owner`
  // is gone by then). A reply that is not JSON is logged, not cached, and calls nothing.
  static void GetMetaData(engine::Component& owner, std::string url, Callback callback);

  // The URL without its query: the cache key.
  static std::string CacheKey(const std::string& url);

  std::unordered_map<std::string, MetaData> _cache;
};

}  // namespace KRFirebaseLib
