/*
 * Runs a request whose handler writes to a file, then lets the request's result decide whether
 * that file stays.
 */
#include "foundation/rem_con_download.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/web/web_request.h"
#include "foundation/request_lib.h"

namespace KRRemConLib {

engine::Routine DownloadingToCacheFile(std::string url, std::string localPath) {
  auto request = std::make_shared<engine::WebRequest>(std::move(url));
  auto handler = std::make_shared<engine::DownloadHandlerFile>(localPath);
  co_await KRCommonLib::RequestLib::Downloading<engine::DownloadHandlerFile>(handler, request,
                                                                            [](engine::DownloadHandlerFile&) {});
  // The handler writes to the final path itself, so a failure must clear it; the error code covers
  // a file never created.
  if (request->result() != engine::WebRequest::Result::Success) {
    std::error_code ec;
    std::filesystem::remove(localPath, ec);
  }
}

}  // namespace KRRemConLib
