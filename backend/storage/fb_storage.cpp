/*
 * Answers metadata requests for stored files from a per-run cache, going to the network on a miss.
 * The URL without its query serves as both cache key and request address, so links differing only
 * in their token share one entry. Calls made before the first reply arrives each send their own
 * request.
 */
#include "backend/storage/fb_storage.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/web/web_request_handlers.h"
#include "foundation/request_lib.h"

namespace KRFirebaseLib {

std::string FbStorage::CacheKey(const std::string& url) {
  const auto query = url.find('?');
  if (query == std::string::npos) return url;
  // A fragment after the query is kept: "a?x=1#f" gives "a#f".
  const auto fragment = url.find('#', query);
  return url.substr(0, query) + (fragment == std::string::npos ? std::string() : url.substr(fragment));
}

void FbStorage::GetMetaData(engine::Component& owner, std::string url, Callback callback) {
  FbStorage* storage = Instance();
  if (storage == nullptr) {
    engine::Log::Error("FbStorage: no instance to read stored-file metadata with");
    return;
  }
  const std::string key = CacheKey(url);
  if (const auto cached = storage->_cache.find(key); cached != storage->_cache.end()) {
    if (callback) callback(cached->second);
    return;
  }
  // The reply may come after either object is destroyed, so the lambda holds checked references
  // instead of raw ones.
  const engine::Ref<engine::Component> caller(owner);
  const engine::Ref<FbStorage> self(*storage);
  storage->StartRoutine(KRCommonLib::RequestLib::Downloading<engine::DownloadHandlerBuffer>(
      std::make_shared<engine::DownloadHandlerBuffer>(), key,
      [caller, self, key, callback](engine::DownloadHandlerBuffer& buffer) {
        if (!caller || !self) return;
        auto parsed = KestrionCommons::Firebase::Json::Deserialize<MetaData>(buffer.text());
        if (parsed.failed() || !parsed.value) {
          engine::Log::Error("Stored-file metadata could not be read: " + (parsed.failed() ? parsed.error : "empty reply"));
          return;
        }
        self->_cache[key] = *parsed.value;
        if (callback) callback(*parsed.value);
      }));
}

}  // namespace KRFirebaseLib
