#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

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
    std::string Url;
    std::function<void(SpritePtr)> SpriteCallback;
    std::function<void(TexturePtr)> TextureCallback;

    // The URL hash of Url (an empty URL is hashed too, after a warning).
    std::int32_t CacheKey() const;
    std::string CachePath() const;
    bool IsCached() const;
    // Writes through a temporary file, so a cut write never leaves half a picture; false on failure.
    bool CacheData(std::string_view bytes, std::string& error) const;
    void DeleteData() const;
    SpritePtr GetSpriteFromCache() const;
    TexturePtr GetTextureFromCache() const;
  };

  static inline engine::Ref<ImageManager> _instance;
  static ImageManager* Instance() { return _instance.Get(); }
  static std::string CacheDir();

  bool IsFileCached(const std::string& url) const;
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
  engine::Routine Requesting(std::shared_ptr<ImageQueueItem> item, Success success, Failure failure);
  engine::Routine QueueLoop();
  void EndTask(const std::string& url);

  std::deque<std::shared_ptr<ImageQueueItem>> _imageQueue;
  engine::RoutineHandle _queueRoutine;
  // One entry per download running, a URL asked twice twice; a gallery runs thousands at once.
  std::unordered_multiset<std::string> inFlight_;
};

}  // namespace KestrionCommons::Utils
