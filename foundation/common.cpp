/*
 * Sends web requests as coroutines and hands their bodies to callbacks, and loads pictures without
 * blocking the main thread. Both POST forms build a request and leave the sending, waiting and
 * choice of callback to one shared routine, while the byte downloads go through the header's
 * Downloading template. Failed is the single test of success for all of them. Pictures are read on
 * a worker thread and become textures on the main one.
 */
#include "foundation/common.h"

#include <fstream>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/open_url.h"
#include "foundation/text_format.h"

namespace KestrionCommons::Utils {
namespace {

// The parameters are taken by value, so the coroutine frame keeps the request and both callbacks
// alive until the reply is handed over.
engine::Routine Reply(Common::RequestPtr request, std::function<void(std::string)> callback,
                      std::function<void(std::string)> error) {
  request->SendWebRequest();
  co_await request;
  // Copied out for success and failure alike, so an error callback receives the text the server
  // sent with its error status.
  std::string body(request->downloadHandler()->text());
  if (Common::Failed(*request)) {
    if (error) error(std::move(body));
  } else if (callback) {
    callback(std::move(body));
  }
}

}  // namespace

// The gain since the last Update is a rate per second only if the polls are a second apart, as
// they are in Downloading.
std::string Common::Progress::Speed() const { return orvo::text::FormatPattern(_delta, " 0.#") + " Mbs/s"; }

void Common::Progress::Update(const engine::WebRequest& request) {
  // The shift drops the unfinished KiB before the conversion: 1,573,000 bytes are 1536 whole KiB,
  // so 1.5.
  const float received = static_cast<float>(request.downloadedBytes() >> 10) * (1.0f / 1024.0f);
  // Must come before Mbs is overwritten, since it needs the previous total.
  _delta = received - Mbs;
  Normalized = request.downloadProgress();
  Mbs = received;
}

bool Common::Failed(const engine::WebRequest& request) {
  // The status is tested as well, so a reply of 400 or above fails even when the transfer itself
  // went through.
  return request.result() != engine::WebRequest::Result::Success || request.responseCode() >= 400;
}

engine::Routine Common::DownloadingBytes(std::string url, std::function<void(std::string)> callback) {
  return DownloadingBytes(std::move(url), nullptr, std::move(callback));
}

engine::Routine Common::DownloadingBytes(std::string url, std::function<void(Progress&)> progress,
                                         std::function<void(std::string)> callback) {
  // The template argument is spelled out because the compiler cannot deduce it through a
  // std::function parameter that is given a lambda.
  return Downloading<engine::DownloadHandlerBuffer>(
      std::make_shared<engine::DownloadHandlerBuffer>(), std::move(url), std::move(progress),
      [callback = std::move(callback)](engine::DownloadHandlerBuffer& handler) {
        if (callback) callback(std::string(handler.data()));
      });
}

engine::Routine Common::Getting(std::string url, std::function<void(std::string)> onText,
                                std::function<void(std::string)> onData, std::function<void(std::string)> onError) {
  RequestPtr request = engine::WebRequest::Get(std::move(url));
  request->SendWebRequest();
  co_await request;
  std::string body(request->downloadHandler()->text());
  if (Failed(*request)) {
    if (onError) onError(std::move(body));
    co_return;
  }
  // onText gets a copy and runs first, because the body is moved away into onData.
  if (onText) onText(body);
  if (onData) onData(std::move(body));
}

engine::Routine Common::Posting(std::string url, std::string json, std::function<void(std::string)> callback,
                                std::function<void(std::string)> error) {
  RequestPtr request = engine::WebRequest::Post(std::move(url), std::move(json));
  request->SetRequestHeader("Content-Type", "application/json");
  // This function is no coroutine: the request is built during the call, and sent once the
  // returned routine runs.
  return Reply(std::move(request), std::move(callback), std::move(error));
}

engine::Routine Common::Posting(std::string url, Bytes bytes, std::function<void(std::string)> callback,
                                std::function<void(std::string)> error) {
  return Reply(GetPostRequest(std::move(url), bytes), std::move(callback), std::move(error));
}

Common::RequestPtr Common::GetPostRequest(std::string url, const Bytes& bytes) {
  return engine::WebRequest::Post(std::move(url), std::string(bytes.begin(), bytes.end()));
}

void Common::OpenUrl(const std::string& url) { engine::OpenUrlInBrowser(url); }

std::shared_ptr<engine::Texture> Common::TextureFromBytes(std::string_view bytes) {
  auto texture = std::make_shared<engine::Texture>(2, 2);
  texture->LoadImage(bytes);
  return texture;
}

std::shared_ptr<engine::Texture> Common::GetTextureFromBytes(std::string_view bytes) { return TextureFromBytes(bytes); }

void Common::ReadImageAsync(std::filesystem::path path, std::function<void(std::shared_ptr<engine::Texture>)> callback) {
  // The queue is captured by reference, so it has to outlive the worker's job.
  engine::MainThreadQueue& mainThread = engine::Engine::Current().MainThread();
  engine::Engine::Current().Workers().Post([path = std::move(path), callback = std::move(callback), &mainThread] {
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    if (file) {
      file.seekg(0, std::ios::end);
      // tellg gives -1 on failure; the lower bound of 0 keeps that from becoming a huge size.
      bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)));
      file.seekg(0);
      file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Tested after the read, so one check covers a file that did not open and a read that failed
    // or came up short.
    if (!file) {
      engine::Log::Error("Could not read the picture file " + path.string());
      return;
    }
    // The bytes move into this job and the callback is copied, so neither depends on the worker's
    // lambda, which may be gone when the job runs.
    mainThread.Post([bytes = std::move(bytes), callback] {
      auto texture = GetTextureFromBytes(bytes);
      if (callback) callback(std::move(texture));
    });
  });
}

std::shared_ptr<engine::FileTask> Common::CopyFileAsync(std::filesystem::path sourcePath,
                                                        std::filesystem::path destinationPath) {
  return engine::Files::CopyAsync(std::move(sourcePath), std::move(destinationPath));
}

}  // namespace KestrionCommons::Utils
