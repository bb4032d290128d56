// Web requests: HTTP(S) and file:// with headers, bodies and handlers.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/extension.h"
#include "engine/web/web_request_handlers.h"

namespace engine {

namespace detail {
class CurlTransport;
struct CurlTransfer;
}  // namespace detail

class WebRequestService;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP(S) or file:// request. Create it, set headers, body and download handler, send it,
// then poll IsDone() or co_await it in a routine. Its state changes only at the start of a frame.
// Only the headers the caller sets are sent (besides Host and Content-Length).
class WebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  // No download handler: the body is dropped.
  WebRequest(std::string url, std::string method = "GET");
  ~WebRequest();  // aborts a request in flight
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // With a memory download handler; Post, Put and Patch upload `body` raw, with no content type.
  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Delete(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
  static std::shared_ptr<WebRequest> Put(std::string url, std::string body);
  static std::shared_ptr<WebRequest> Patch(std::string url, std::string body);

  // Setup; ignored (with a log line) once sent.
  void SetMethod(std::string method);
  // Replaces a header of the same name (in any case) in place; names keep the caller's spelling.
  void SetRequestHeader(std::string name, std::string value);
  void SetUploadBody(std::string bytes);
  void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  const HttpHeaders& requestHeaders() const { return requestHeaders_; }
  const std::shared_ptr<DownloadHandler>& downloadHandler() const { return handler_; }

  // Starts the transfer through the running engine's service, or the given one.
  void SendWebRequest();
  void SendWebRequest(WebRequestService& service);
  // Ends a request in flight at once: done, connection error "Request aborted", a file download removed.
  void Abort();

  bool IsDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  // The HTTP status (0 before a reply, and for file://).
  long responseCode() const { return responseCode_; }
  // Empty on success; "HTTP/1.1 404 Not Found" for an error status; the transport's text otherwise.
  const std::string& error() const { return error_; }
  // 0..1 when the body length is known, 0 otherwise until the body is complete.
  float downloadProgress() const;
  std::uint64_t downloadedBytes() const { return downloaded_; }
  float uploadProgress() const;
  std::uint64_t uploadedBytes() const { return uploaded_; }

  // The reply's headers as the server spelled them, in arrival order (of the last reply after redirects).
  const HttpHeaders& GetResponseHeaders() const { return responseHeaders_; }
  // Case-insensitive; repeated headers are joined with ", ".
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

 private:
  friend class WebRequestService;
  friend class detail::CurlTransport;

  static std::shared_ptr<WebRequest> WithBuffer(std::string url, std::string method);
  bool Sent(const char* what) const;
  // Main thread, from the service: takes over what the network thread delivered.
  void Snapshot();
  void Refresh();
  void Finish(Result result, std::string error);
  void Detach();  // the service goes away before the request ends

  std::string url_;
  std::string method_;
  HttpHeaders requestHeaders_;
  std::optional<std::string> body_;
  std::shared_ptr<DownloadHandler> handler_;

  WebRequestService* service_ = nullptr;
  std::size_t activeAt_ = 0;  // its place in the service's list while in flight
  std::shared_ptr<detail::CurlTransfer> transfer_;
  bool sent_ = false;

  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::uint64_t downloaded_ = 0;
  std::int64_t expected_ = -1;
  std::uint64_t uploaded_ = 0;
  HttpHeaders responseHeaders_;
};

struct WebRequestSettings {
  // A connection not made within this time ends the request as a connection error.
  std::chrono::milliseconds connectTimeout{std::chrono::seconds(30)};
  // A transfer that receives no byte for this long ends as a connection error.
  std::chrono::seconds lowSpeedTime{60};
  // Parallel connections per host; more requests wait for a free one.
  long maxConnectionsPerHost = 6;
  // A reply kept in memory may be at most this large; a larger one ends as a data processing error.
  std::size_t maxMemoryReply = std::size_t{128} << 20;
  // Requests whose reply stays in memory (the API's) end as a connection error after this long
  // in all; downloads to files have no overall deadline, only the stall time-out above.
  std::chrono::milliseconds memoryReplyTimeout{std::chrono::seconds(60)};
};

// The engine's HTTP client: transfers run on a network thread (libcurl multi); what they deliver
// reaches the requests at the start of each frame.
class WebRequestService : public EngineExtension {
 public:
  explicit WebRequestService(WebRequestSettings settings = {});
  ~WebRequestService() override;  // requests still in flight end as aborted

  // For requests sent from now on; the connection cap applies at once.
  void SetSettings(const WebRequestSettings& settings);
  const WebRequestSettings& settings() const { return settings_; }

  void PreFrame() override;
  std::size_t InFlight() const { return active_.size() - forgotten_; }

  // The running engine's service.
  static WebRequestService& Current();

 private:
  friend class WebRequest;

  void Start(WebRequest& request);
  void Cancel(WebRequest& request);
  void Forget(WebRequest& request);

  WebRequestSettings settings_;
  std::unique_ptr<detail::CurlTransport> transport_;
  // In the order sent; an ended request leaves a hole until the next frame, so that ending one of
  // thousands costs nothing.
  std::vector<WebRequest*> active_;
  std::size_t forgotten_ = 0;
};

}  // namespace engine
