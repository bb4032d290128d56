/*
 * Fetches pictures by URL, stores each downloaded body in a file named by the hash of its URL, and
 * answers later requests from that file. A direct request goes through Get and, when no file can
 * answer it, through Download, waiting_, StartWaiting and Requesting; EndTask then frees its place
 * and starts the next one. A queued request goes through _imageQueue and QueueLoop straight to
 * Requesting, so kDownloadsAtOnce does not hold it back. Both forms share the cache folder, which
 * Awake creates, and the key list in cacheFiles_, which has to change with each file written or
 * deleted.
 */
#include "foundation/image_manager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/services/app_paths.h"
#include "engine/services/file_io.h"
#include "engine/core/log.h"
#include "engine/web/web_request.h"
#include "foundation/common.h"
#include "foundation/remote_task_status.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/utf16.h"

namespace KestrionCommons::Utils {
namespace fs = std::filesystem;

namespace {

constexpr const char* kEmptyUrl = "Null or empty image URL.";

std::string WithPercentTwenty(std::string url) {
  // The search resumes three characters on, just past the inserted "%20": in "a+b+c" the first
  // plus is at 1, the text becomes "a%20b+c" and the search goes on at 4.
  for (std::size_t at = url.find('+'); at != std::string::npos; at = url.find('+', at + 3)) url.replace(at, 1, "%20");
  return url;
}

}  // namespace

std::int32_t ImageManager::ImageQueueItem::CacheKey() const {
  // Hashed at the first call and kept, so an empty URL is warned about once per item.
  if (!cacheKey_) {
    if (Url.empty()) engine::Log::Warning(kEmptyUrl);
    cacheKey_ = orvo::utf16::StringHash(Url);
  }
  return *cacheKey_;
}

const std::string& ImageManager::ImageQueueItem::CachePath() const {
  // An empty string means not worked out yet; a finished path ends in the key and is never empty.
  // A negative key keeps its minus sign in the file name, and Listed reads it back the same way.
  if (cachePath_.empty()) cachePath_ = (fs::path(CacheDir()) / std::to_string(CacheKey())).string();
  return cachePath_;
}

bool ImageManager::ImageQueueItem::IsCached() const { return fs::exists(CachePath()); }

bool ImageManager::ImageQueueItem::CacheData(std::string_view bytes, std::string& error) const {
  return engine::file_io::WriteFileAtomically(CachePath(), bytes, error);
}

void ImageManager::ImageQueueItem::DeleteData() const {
  // With an error code the removal does not throw, and a file that is already gone counts as no
  // error.
  std::error_code ignored;
  fs::remove(CachePath(), ignored);
}

ImageManager::SpritePtr ImageManager::ImageQueueItem::GetSpriteFromCache() const {
  std::string error;
  auto bytes = engine::file_io::ReadWholeFile(CachePath(), error);
  return bytes ? GetSpriteFromByteArray(*bytes) : nullptr;
}

ImageManager::TexturePtr ImageManager::ImageQueueItem::GetTextureFromCache() const {
  std::string error;
  auto bytes = engine::file_io::ReadWholeFile(CachePath(), error);
  return bytes ? GetTextureFromByteArray(*bytes) : nullptr;
}

std::string ImageManager::CacheDir() { return (engine::AppPaths::persistentDataPath() / "cache").string(); }

ImageManager::TexturePtr ImageManager::GetTextureFromByteArray(std::string_view bytes) {
  // The 1 by 1 size is only a start; a loaded picture brings its own size.
  auto texture = std::make_shared<engine::Texture>(1, 1);
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

ImageManager::SpritePtr ImageManager::GetSpriteFromByteArray(std::string_view bytes) {
  auto texture = GetTextureFromByteArray(bytes);
  return texture ? engine::Sprite::Create(std::move(texture), {0.0f, 0.0f}) : nullptr;
}

void ImageManager::Awake() {
  if (!RegisterOrDestroyNewcomer(*this, _instance, "Error: Attempt to create another instance of ")) return;
  std::error_code error;
  // A folder that already exists is no error. A real failure is logged and the component stays.
  fs::create_directories(CacheDir(), error);
  if (error) engine::Log::Error("Could not create " + CacheDir() + ": " + error.message());
}

void ImageManager::OnDestroy() {
  // Each list is emptied before its loop, so a listener called from here finds no entries left in
  // it. Waiting downloads are ended too, because Download reports them before they start.
  for (const auto& item : std::exchange(running_, {})) RemoteTaskStatus::OnRemoteTaskEnded(item->Url);
  for (const auto& waiting : std::exchange(waiting_, {})) RemoteTaskStatus::OnRemoteTaskEnded(waiting.item->Url);
}

// Asks the disk and not the list, so a file removed from outside shows as missing at once.
bool ImageManager::IsFileCached(const std::string& url) const { return ImageQueueItem(url, nullptr, nullptr).IsCached(); }

void ImageManager::GetImageFromUrl(std::string url, std::function<void(SpritePtr)> onSuccess,
                                   std::function<void(std::string)> onFailure) {
  Get<engine::Sprite>(std::move(url), std::move(onSuccess), std::move(onFailure));
}

void ImageManager::GetImageFromUrl(std::string url, std::function<void(TexturePtr)> onSuccess,
                                   std::function<void(std::string)> onFailure) {
  Get<engine::Texture>(std::move(url), std::move(onSuccess), std::move(onFailure));
}

bool ImageManager::Listed(const ImageQueueItem& item) {
  if (!cacheFiles_) {
    // Created before the folder is read, so a folder that cannot be read leaves an empty list and
    // is not read again.
    cacheFiles_.emplace();
    std::error_code error;
    for (fs::directory_iterator it(CacheDir(), error), last; !error && it != last; it.increment(error)) {
      const std::string name = it->path().filename().string();
      std::int32_t key = 0;
      const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), key);
      // Only a name that is a number to its last character counts: "12" gives key 12, while
      // "12.tmp" stops at the dot and is left out, as is a number too large for 32 bits.
      if (failed == std::errc() && end == name.data() + name.size()) cacheFiles_->insert(key);
    }
  }
  return cacheFiles_->contains(item.CacheKey());
}

void ImageManager::List(const ImageQueueItem& item, bool cached) {
  if (!cacheFiles_) return;  // listed at the first question, with this file as it is then
  if (cached) {
    cacheFiles_->insert(item.CacheKey());
  } else {
    cacheFiles_->erase(item.CacheKey());
  }
}

namespace {

// The choice has to be made at compile time, since the two branches return different pointer types
// and only the matching one would compile.
template <class Picture>
std::shared_ptr<Picture> FromCache(const ImageManager::ImageQueueItem& item) {
  if constexpr (std::is_same_v<Picture, engine::Sprite>) {
    return item.GetSpriteFromCache();
  } else {
    return item.GetTextureFromCache();
  }
}

}  // namespace

template <class Picture>
void ImageManager::Get(std::string url, std::function<void(std::shared_ptr<Picture>)> onSuccess,
                       std::function<void(std::string)> onFailure) {
  if (url.empty()) {
    engine::Log::Warning(kEmptyUrl);
    if (onFailure) onFailure(kEmptyUrl);
    return;
  }
  auto item = std::make_shared<ImageQueueItem>(std::move(url), nullptr, nullptr);
  // A listed key has three outcomes: the picture decodes and is handed over within this call, the
  // file is there but does not decode, or the file has gone and the request goes on to a download.
  if (Listed(*item)) {
    if (auto picture = FromCache<Picture>(*item)) {
      if (onSuccess) onSuccess(std::move(picture));
      return;
    }
    // FromCache returns null both for a missing file and for one that does not decode; this
    // question tells them apart.
    if (item->IsCached()) {
      // There but not a picture: deleted, so the next request fetches it.
      item->DeleteData();
      List(*item, false);
      if (onFailure) onFailure("Error decoding the picture of " + engine::Log::Url(item->Url));
      return;
    }
    List(*item, false);
  }
  Download(std::move(item), std::move(onSuccess), std::move(onFailure));
}

template <class Picture>
void ImageManager::Download(std::shared_ptr<ImageQueueItem> item, std::function<void(std::shared_ptr<Picture>)> onSuccess,
                            std::function<void(std::string)> onFailure) {
  // Reported before the download has its turn, so waiting ones count as busy too. Each start is
  // matched by EndTask or by OnDestroy.
  RemoteTaskStatus::OnRemoteTaskStarted(item->Url);
  waiting_.push_back(WaitingDownload{
      item,
      // Hands over the picture read back from the file just written; one that does not decode is deleted.
      [this, item, onSuccess = std::move(onSuccess), onFailure](std::string_view) {
        if (auto picture = FromCache<Picture>(*item)) {
          if (onSuccess) onSuccess(std::move(picture));
        } else {
          item->DeleteData();
          List(*item, false);
          if (onFailure) onFailure("Error decoding the picture of " + engine::Log::Url(item->Url));
        }
        // Comes after the callback, so the item still counts as pending while its answer is given.
        EndTask(item);
      },
      [this, item, onFailure](std::string message) {
        if (onFailure) onFailure(std::move(message));
        EndTask(item);
      }});
  StartWaiting();
}

void ImageManager::StartWaiting() {
  while (running_.size() < kDownloadsAtOnce && !waiting_.empty()) {
    WaitingDownload next = std::move(waiting_.front());
    waiting_.pop_front();
    // Entered before the routine starts, so EndTask finds the item however early the routine ends.
    // With 35 requests at once, 32 go in here and 3 stay in waiting_.
    running_.push_back(next.item);
    StartRoutine(Requesting(std::move(next.item), std::move(next.success), std::move(next.failure)));
  }
}

void ImageManager::EndTask(const std::shared_ptr<ImageQueueItem>& item) {
  // Compares pointers, not URLs, so two requests for one URL each take out their own entry.
  if (const auto at = std::find(running_.begin(), running_.end(), item); at != running_.end()) running_.erase(at);
  RemoteTaskStatus::OnRemoteTaskEnded(item->Url);
  StartWaiting();
}

// The parameters are taken by value because the routine's frame must keep them alive across
// co_await; references could dangle by then.
engine::Routine ImageManager::Requesting(std::shared_ptr<ImageQueueItem> item, Success success, Failure failure) {
  // Only the request carries the changed URL; the cache key still comes from Url as it was given.
  auto request = engine::WebRequest::Get(WithPercentTwenty(item->Url));
  request->SendWebRequest();
  co_await request;
  if (Common::Failed(*request)) {
    // A file is only ever written whole, so a failed download leaves one behind only if it was listed.
    if (Listed(*item)) item->DeleteData();
    List(*item, false);
    if (failure) failure("Error downloading " + request->error());
    co_return;
  }
  const std::string_view body = request->downloadHandler()->data();
  std::string error;
  if (!item->CacheData(body, error)) {
    // A failed write may leave an earlier file in place, so the disk decides what the list says.
    List(*item, item->IsCached());
    if (failure) failure("Error saving " + error);
    co_return;
  }
  // Listed before the callbacks, so one that asks for the same URL again is answered from the
  // file.
  List(*item, true);
  // Only the queued form sets these two; Get passes null for both and is answered through success.
  if (item->SpriteCallback) item->SpriteCallback(GetSpriteFromByteArray(body));
  if (item->TextureCallback) item->TextureCallback(GetTextureFromByteArray(body));
  if (success) success(body);
}

void ImageManager::RequestImage(std::string url, std::function<void(SpritePtr)> spriteCallback,
                                std::function<void(TexturePtr)> textureCallback) {
  _imageQueue.push_back(std::make_shared<ImageQueueItem>(std::move(url), std::move(spriteCallback), std::move(textureCallback)));
  // QueueLoop never returns, so it is started by the first request and later ones only add to the
  // queue.
  if (!_queueRoutine.IsRunning()) _queueRoutine = StartRoutine(QueueLoop());
}

engine::Routine ImageManager::QueueLoop() {
  while (true) {
    if (!_imageQueue.empty()) {
      auto item = _imageQueue.front();
      // Taken off before its callbacks run, so they may queue further pictures; the local pointer
      // keeps the item alive.
      _imageQueue.pop_front();
      if (item->IsCached()) {
        if (item->SpriteCallback) item->SpriteCallback(item->GetSpriteFromCache());
        if (item->TextureCallback) item->TextureCallback(item->GetTextureFromCache());
      } else {
        // Raised before the routine starts, so the matching decrease cannot come first. On failure
        // only this count changes and neither picture callback runs.
        ++queuedDownloads_;
        StartRoutine(Requesting(item, [this](std::string_view) { --queuedDownloads_; },
                                [this](std::string) { --queuedDownloads_; }));
      }
    }
    // Reached with an empty queue too; without it the loop would never give the frame back.
    co_await engine::NextFrame();
  }
}

}  // namespace KestrionCommons::Utils
