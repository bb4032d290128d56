#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/services/texture.h"

namespace KestrionCommons::Utils {

// Pictures by URL, downloaded once into D/cache (named by the URL hash) and read from there later, also
// offline. Every download is reported to the busy register. Single instance.
class ImageManager : public engine::Component {
 public:
  using SpritePtr = std::shared_ptr<engine::Sprite>;
  using TexturePtr = std::shared_ptr<engine::Texture>;

  struct ImageQueueItem {
    ImageQueueItem(std::string url, std::function<void(SpritePtr)> spriteCallback,
                   std::function<void(TexturePtr)> textureCallback)
        : Url(std::move(url)), SpriteCallback(std::move(spriteCallback)), TextureCallback(std::move(textureCallback)) {}

    std::string Url;
    std::function<void(SpritePtr)> SpriteCallback;
    std::function<void(TexturePtr)> TextureCallback;

    // The URL hash of Url (an empty URL is hashed too, after a warning).
    std::int32_t CacheKey() const;
    // Worked out once per item: a gallery asks for thousands of pictures in one call.
    const std::string& CachePath() const;
    bool IsCached() const;
    // Writes through a temporary file, so a cut write never leaves half a picture; false on failure.
    bool CacheData(std::string_view bytes, std::string& error) const;
    void DeleteData() const;
    SpritePtr GetSpriteFromCache() const;
    TexturePtr GetTextureFromCache() const;

   private:
    mutable std::optional<std::int32_t> cacheKey_;
    mutable std::string cachePath_;
  };

  static inline engine::Ref<ImageManager> _instance;
  static ImageManager* Instance() { return _instance.Get(); }
  static std::string CacheDir();

  bool IsFileCached(const std::string& url) const;
  // Downloads of GetImageFromUrl that run at once; later ones wait their turn in the order asked. A
  // gallery asks for thousands of pictures in one call, and a host serves a few at a time anyway.
  static constexpr std::size_t kDownloadsAtOnce = 32;

  // Pictures asked for and not answered yet: queued items, downloads waiting their turn and running.
  std::size_t PendingPictures() const {
    return _imageQueue.size() + waiting_.size() + running_.size() + queuedDownloads_;
  }
  // The picture at once when cached, else after its download. A failed download, a picture that does
  // not decode (its cache file is deleted) and an empty URL call `onFailure`.
  void GetImageFromUrl(std::string url, std::function<void(SpritePtr)> onSuccess,
                       std::function<void(std::string)> onFailure);
  void GetImageFromUrl(std::string url, std::function<void(TexturePtr)> onSuccess,
                       std::function<void(std::string)> onFailure);
  // Queued form: at most one queued item starts per frame; not reported to the busy register.
  void RequestImage(std::string url, std::function<void(SpritePtr)> spriteCallback,
                    std::function<void(TexturePtr)> textureCallback);

  // Empty when the bytes are not a PNG or JPEG picture.
  static SpritePtr GetSpriteFromByteArray(std::string_view bytes);
  static TexturePtr GetTextureFromByteArray(std::string_view bytes);

 protected:
  void Awake() override;
  // Downloads end with the component; the busy register hears that their URLs ended.
  void OnDestroy() override;

 private:
  using Success = std::function<void(std::string_view body)>;
  using Failure = std::function<void(std::string message)>;

  template <class Picture>
  void Get(std::string url, std::function<void(std::shared_ptr<Picture>)> onSuccess,
           std::function<void(std::string)> onFailure);
  template <class Picture>
  void Download(std::shared_ptr<ImageQueueItem> item, std::function<void(std::shared_ptr<Picture>)> onSuccess,
                std::function<void(std::string)> onFailure);
  engine::Routine Requesting(std::shared_ptr<ImageQueueItem> item, Success success, Failure failure);
  // Starts waiting downloads while fewer than kDownloadsAtOnce run.
  void StartWaiting();
  engine::Routine QueueLoop();
  void EndTask(const std::shared_ptr<ImageQueueItem>& item);

  // Whether the item's cache file exists, from the list of cache files: the folder is listed at the first
  // question and the list kept up to date with every file written or deleted here, so a gallery's
  // thousands of questions touch no disk. A listed file that has gone since (the cache cleared) is
  // found missing when read, taken off the list and fetched again.
  bool Listed(const ImageQueueItem& item);
  void List(const ImageQueueItem& item, bool cached);

  std::deque<std::shared_ptr<ImageQueueItem>> _imageQueue;
  engine::RoutineHandle _queueRoutine;
  // The downloads reported to the busy register, one entry per request (a URL asked twice is there
  // twice): those waiting their turn, in the order asked, and the few running.
  struct WaitingDownload {
    std::shared_ptr<ImageQueueItem> item;
    Success success;
    Failure failure;
  };
  std::deque<WaitingDownload> waiting_;
  std::vector<std::shared_ptr<ImageQueueItem>> running_;
  // Downloads of the queued form still running.
  std::size_t queuedDownloads_ = 0;
  std::optional<std::unordered_set<std::int32_t>> cacheFiles_;
};

}  // namespace KestrionCommons::Utils
