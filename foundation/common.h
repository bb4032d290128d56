#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/file_tasks.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/services/texture.h"
#include "engine/core/time.h"
#include "engine/web/web_request.h"
#include "foundation/tween.h"

namespace KestrionCommons::Utils {

// The static HTTP, transfer and file helpers of the shared library. Routines are returned unstarted;
// start them on a component (they end with it) or await them in another routine.
class Common {
 public:
  // What a transfer has received, refreshed once per progress poll.
  struct Progress {
    float Normalized = 0;  // the request's download progress, 0..1
    float Mbs = 0;         // whole KiB received, in MB
    float _delta = 0;      // Mbs gained since the previous poll

    // " 1.3 Mbs/s": one optional decimal, halves away from zero.
    std::string Speed() const;
    void Update(const engine::WebRequest& request);
  };

  using Bytes = std::vector<std::uint8_t>;
  using RequestPtr = std::shared_ptr<engine::WebRequest>;

  // Sends `request` with `handler` attached and waits for it. Progress is reported right after the
  // send and then once a second while it runs; the completion is noticed in the frame it happens.
  // A network error or an HTTP error status goes to `errorCallback` (when given), anything else to
  // `callback`.
  template <class H>
  static engine::Routine Downloading(std::shared_ptr<H> handler, RequestPtr request,
                                     std::function<void(Progress&)> progress, std::function<void(H&)> callback,
                                     std::function<void(H&)> errorCallback) {
    request->SetDownloadHandler(handler);
    request->SendWebRequest();
    Progress record;
    while (true) {
      if (request->IsDone()) {
        if (Failed(*request)) {
          if (errorCallback) errorCallback(*handler);
        } else if (callback) {
          callback(*handler);
        }
        co_return;
      }
      if (progress) {
        record.Update(*request);
        progress(record);
      }
      const float until = engine::Time::time() + 1.0f;
      // A raw pointer: the frame owns the request (GCC 12 loses a coroutine parameter copied into a lambda).
      const engine::WebRequest* pending = request.get();
      co_await engine::Until([pending, until] { return pending->IsDone() || engine::Time::time() >= until; });
    }
  }

  // A GET for `url`; failures call nothing. The request is released when the routine ends.
  template <class H>
  static engine::Routine Downloading(std::shared_ptr<H> handler, std::string url,
                                     std::function<void(Progress&)> progress, std::function<void(H&)> callback) {
    RequestPtr request = std::make_shared<engine::WebRequest>(std::move(url));
    co_await Downloading<H>(std::move(handler), request, std::move(progress), std::move(callback), nullptr);
  }

  // GET into memory; on success `callback` gets the body bytes.
  static engine::Routine DownloadingBytes(std::string url, std::function<void(std::string)> callback);
  static engine::Routine DownloadingBytes(std::string url, std::function<void(Progress&)> progress,
                                          std::function<void(std::string)> callback);

  // GET: on an error (network or status) `onError(body text)`, else `onText(body)` then `onData(body)`.
  static engine::Routine Getting(std::string url, std::function<void(std::string)> onText,
                                 std::function<void(std::string)> onData, std::function<void(std::string)> onError);
  // POST of the JSON text with "Content-Type: application/json"; the body text goes to `error` on failure.
  static engine::Routine Posting(std::string url, std::string json, std::function<void(std::string)> callback,
                                 std::function<void(std::string)> error);
  // POST of raw bytes, no content type.
  static engine::Routine Posting(std::string url, Bytes bytes, std::function<void(std::string)> callback,
                                 std::function<void(std::string)> error);
  static RequestPtr GetPostRequest(std::string url, const Bytes& bytes);

  // Opens the address in the desktop's browser.
  static void OpenUrl(const std::string& url);

  // A 2×2 texture replaced by the decoded PNG or JPEG (it stays 2×2 when the bytes do not decode).
  static std::shared_ptr<engine::Texture> TextureFromBytes(std::string_view bytes);
  static std::shared_ptr<engine::Texture> GetTextureFromBytes(std::string_view bytes);
  // Reads the file on a worker and hands the texture to `callback` on the main thread; a failed read is
  // logged and calls nothing.
  static void ReadImageAsync(std::filesystem::path path, std::function<void(std::shared_ptr<engine::Texture>)> callback);
  // Fails when the source is missing or the destination exists.
  static std::shared_ptr<engine::FileTask> CopyFileAsync(std::filesystem::path sourcePath,
                                                         std::filesystem::path destinationPath);

  static float CurrentFramerate() { return 1.0f / engine::Time::deltaTime(); }
  static float EaseOut(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
  }

  // Eases a value from lerp(0) to lerp(1) over `time` seconds, one step per frame, ending on lerp(1).
  template <class T>
  static engine::Routine Lerp(std::function<T(float)> lerp, float time, std::function<void(T)> callback) {
    float elapsed = 0;
    while (true) {
      const float framerate = CurrentFramerate();
      callback(lerp(EaseOut(elapsed)));
      if (elapsed == 1.0f) co_return;
      elapsed = std::min(elapsed + 1.0f / (time * framerate), 1.0f);
      co_await engine::NextFrame();
    }
  }

  // Animates over `time` seconds, through `curve` when given; the last call gets lerp(1), then onDone.
  template <class T>
  static engine::Routine Lerping(std::function<T(float)> lerp, float time, std::function<void(T)> callback,
                                 KRCommonLib::Curve curve, std::function<void()> onDone) {
    float elapsed = 0;
    callback(lerp(curve ? curve(0.0f) : 0.0f));
    elapsed += engine::Time::deltaTime() / time;
    co_await engine::NextFrame();
    while (elapsed < 1.0f) {
      callback(lerp(curve ? curve(elapsed) : elapsed));
      elapsed += engine::Time::deltaTime() / time;
      co_await engine::NextFrame();
    }
    callback(lerp(1.0f));
    if (onDone) onDone();
  }

  // Every component of type T under the roots of the active scene (or `scene`), inactive ones included.
  template <class T>
  static std::vector<T*> FindAllComponents() {
    return engine::FindAllInScene<T>(engine::SceneManager::GetActiveScene(), true);
  }
  template <class T>
  static std::vector<T*> FindAllComponents(engine::Scene& scene) {
    return engine::FindAllInScene<T>(scene, true);
  }
  template <class T>
  static std::vector<T*> FindAllComponenets() {
    return FindAllComponents<T>();
  }

  // A network error or an HTTP error status.
  static bool Failed(const engine::WebRequest& request);
};

}  // namespace KestrionCommons::Utils
