#include "foundation/image_manager.h"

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
  for (std::size_t at = url.find('+'); at != std::string::npos; at = url.find('+', at + 3)) url.replace(at, 1, "%20");
  return url;
}

}  // namespace

std::int32_t ImageManager::ImageQueueItem::CacheKey() const {
  if (Url.empty()) engine::Log::Warning(kEmptyUrl);
  return orvo::utf16::StringHash(Url);
}

std::string ImageManager::ImageQueueItem::CachePath() const {
  return (fs::path(CacheDir()) / std::to_string(CacheKey())).string();
}

bool ImageManager::ImageQueueItem::IsCached() const { return fs::exists(CachePath()); }

bool ImageManager::ImageQueueItem::CacheData(std::string_view bytes, std::string& error) const {
  return engine::file_io::WriteFileAtomically(CachePath(), bytes, error);
}

void ImageManager::ImageQueueItem::DeleteData() const {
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
  fs::create_directories(CacheDir(), error);
  if (error) engine::Log::Error("Could not create " + CacheDir() + ": " + error.message());
}

void ImageManager::OnDestroy() {
  for (const auto& url : std::exchange(inFlight_, {})) RemoteTaskStatus::OnRemoteTaskEnded(url);
}

bool ImageManager::IsFileCached(const std::string& url) const { return ImageQueueItem{url, nullptr, nullptr}.IsCached(); }

void ImageManager::GetImageFromUrl(std::string url, std::function<void(SpritePtr)> onSuccess,
                                   std::function<void(std::string)> onFailure) {
  Get<engine::Sprite>(std::move(url), std::move(onSuccess), std::move(onFailure));
}

void ImageManager::GetImageFromUrl(std::string url, std::function<void(TexturePtr)> onSuccess,
                                   std::function<void(std::string)> onFailure) {
  Get<engine::Texture>(std::move(url), std::move(onSuccess), std::move(onFailure));
}

template <class Picture>
void ImageManager::Get(std::string url, std::function<void(std::shared_ptr<Picture>)> onSuccess,
                       std::function<void(std::string)> onFailure) {
  if (url.empty()) {
    engine::Log::Warning(kEmptyUrl);
    if (onFailure) onFailure(kEmptyUrl);
    return;
  }
  auto item = std::make_shared<ImageQueueItem>(ImageQueueItem{url, nullptr, nullptr});
  // Hands over the cached picture; one that does not decode is deleted, so the next request fetches it.
  auto deliver = [item, onSuccess, onFailure] {
    std::shared_ptr<Picture> picture;
    if constexpr (std::is_same_v<Picture, engine::Sprite>) {
      picture = item->GetSpriteFromCache();
    } else {
      picture = item->GetTextureFromCache();
    }
    if (picture) {
      if (onSuccess) onSuccess(std::move(picture));
      return;
    }
    item->DeleteData();
    if (onFailure) onFailure("Error decoding the picture of " + engine::Log::Url(item->Url));
  };
  if (item->IsCached()) {
    deliver();
    return;
  }
  RemoteTaskStatus::OnRemoteTaskStarted(url);
  inFlight_.insert(url);
  StartRoutine(Requesting(
      item,
      [this, deliver, url](std::string_view) {
        deliver();
        EndTask(url);
      },
      [this, onFailure, url](std::string message) {
        if (onFailure) onFailure(std::move(message));
        EndTask(url);
      }));
}

void ImageManager::EndTask(const std::string& url) {
  if (auto it = inFlight_.find(url); it != inFlight_.end()) inFlight_.erase(it);
  RemoteTaskStatus::OnRemoteTaskEnded(url);
}

engine::Routine ImageManager::Requesting(std::shared_ptr<ImageQueueItem> item, Success success, Failure failure) {
  auto request = engine::WebRequest::Get(WithPercentTwenty(item->Url));
  request->SendWebRequest();
  co_await request;
  if (Common::Failed(*request)) {
    item->DeleteData();
    if (failure) failure("Error downloading " + request->error());
    co_return;
  }
  const std::string_view body = request->downloadHandler()->data();
  std::string error;
  if (!item->CacheData(body, error)) {
    if (failure) failure("Error saving " + error);
    co_return;
  }
  if (item->SpriteCallback) item->SpriteCallback(GetSpriteFromByteArray(body));
  if (item->TextureCallback) item->TextureCallback(GetTextureFromByteArray(body));
  if (success) success(body);
}

void ImageManager::RequestImage(std::string url, std::function<void(SpritePtr)> spriteCallback,
                                std::function<void(TexturePtr)> textureCallback) {
  _imageQueue.push_back(
      std::make_shared<ImageQueueItem>(ImageQueueItem{std::move(url), std::move(spriteCallback), std::move(textureCallback)}));
  if (!_queueRoutine.IsRunning()) _queueRoutine = StartRoutine(QueueLoop());
}

engine::Routine ImageManager::QueueLoop() {
  while (true) {
    if (!_imageQueue.empty()) {
      auto item = _imageQueue.front();
      _imageQueue.pop_front();
      if (item->IsCached()) {
        if (item->SpriteCallback) item->SpriteCallback(item->GetSpriteFromCache());
        if (item->TextureCallback) item->TextureCallback(item->GetTextureFromCache());
      } else {
        StartRoutine(Requesting(item, nullptr, nullptr));
      }
    }
    co_await engine::NextFrame();
  }
}

}  // namespace KestrionCommons::Utils
