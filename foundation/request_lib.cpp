/*
 * Binds the generic download routine to a file handler and a texture handler. The shared template
 * calls its callback unconditionally, so both functions wrap the caller's callback, which defaults
 * to nullptr, in a lambda that tests it first.
 */
#include "foundation/request_lib.h"

#include <utility>

namespace KRCommonLib {

engine::Routine RequestLib::DownloadingToFile(std::string uri, std::string path, std::function<void()> callback) {
  return Downloading<engine::DownloadHandlerFile>(
      std::make_shared<engine::DownloadHandlerFile>(std::move(path)), std::move(uri),
      [callback = std::move(callback)](engine::DownloadHandlerFile&) {
        if (callback) callback();
      });
}

engine::Routine RequestLib::DownloadingToTexture(std::string uri,
                                                 std::function<void(std::shared_ptr<engine::Texture>)> callback) {
  return Downloading<engine::DownloadHandlerTexture>(
      std::make_shared<engine::DownloadHandlerTexture>(), std::move(uri),
      [callback = std::move(callback)](engine::DownloadHandlerTexture& handler) {
        // The texture can be null, for instance after a 404 with a text body, so the callback has
        // to check it.
        if (callback) callback(handler.texture());
      });
}

}  // namespace KRCommonLib
