#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/services/texture.h"
#include "engine/web/web_request.h"

namespace KRCommonLib {

// One request in a routine, its body going to the caller's handler. Neither the transport result nor
// the status is examined: the callback always runs, and judges the outcome from the handler's content.
// The routines are returned unstarted.
class RequestLib {
 public:
  template <class H>
  static engine::Routine Downloading(std::shared_ptr<H> handler, std::shared_ptr<engine::WebRequest> request,
                                     std::function<void(H&)> callback) {
    request->SetDownloadHandler(handler);
    request->SendWebRequest();
    co_await request;
    callback(*handler);
  }

  // A GET for `uri`; the request (and its handler) is released when the routine ends or is dropped.
  template <class H>
  static engine::Routine Downloading(std::shared_ptr<H> handler, std::string uri, std::function<void(H&)> callback) {
    auto request = std::make_shared<engine::WebRequest>(std::move(uri));
    co_await Downloading<H>(std::move(handler), request, std::move(callback));
  }

  static engine::Routine DownloadingToFile(std::string uri, std::string path, std::function<void()> callback = nullptr);
  static engine::Routine DownloadingToTexture(std::string uri,
                                              std::function<void(std::shared_ptr<engine::Texture>)> callback = nullptr);
};

}  // namespace KRCommonLib
