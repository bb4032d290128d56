/*
 * Takes a web request from its set-up to its result on the main thread, while the transport's
 * thread moves the bytes. Sending puts the request in the service's active list, and PreFrame then
 * calls Refresh on it until the transfer has finished. Refresh, Abort and Detach settle the result
 * through Finish, which also takes the request off the list. service_ is set exactly while the
 * request is on that list.
 */
#include "engine/web/web_request.h"

#include <strings.h>

#include <algorithm>

#include "engine/web/curl_transport.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() {
  // The service holds a plain pointer to the request, so one still in flight must leave the list
  // first.
  if (service_) Abort();
}

std::shared_ptr<WebRequest> WebRequest::WithBuffer(std::string url, std::string method) {
  auto request = std::make_shared<WebRequest>(std::move(url), std::move(method));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return WithBuffer(std::move(url), "GET"); }
std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) { return WithBuffer(std::move(url), "DELETE"); }

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
  auto request = WithBuffer(std::move(url), "POST");
  request->SetUploadBody(std::move(body));
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body) {
  auto request = WithBuffer(std::move(url), "PUT");
  request->SetUploadBody(std::move(body));
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Patch(std::string url, std::string body) {
  auto request = WithBuffer(std::move(url), "PATCH");
  request->SetUploadBody(std::move(body));
  return request;
}

// True tells a setter to drop its change: the transport works from its own copy, taken when the
// request was sent.
bool WebRequest::Sent(const char* what) const {
  if (!sent_) return false;
  Log::Error(std::string("A web request that was sent cannot change its ") + what);
  return true;
}

void WebRequest::SetMethod(std::string method) {
  if (!Sent("method")) method_ = std::move(method);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (Sent("headers")) return;
  // A line break would start another header on the wire, and a colon would end the name early.
  if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
    Log::Error("A request header with an empty name or a line break was ignored");
    return;
  }
  auto same = std::find_if(requestHeaders_.begin(), requestHeaders_.end(),
                           [&](const auto& header) { return SameName(header.first, name); });
  // Names match whatever their case, so "accept" after "Accept" leaves one entry with the newer
  // spelling and value.
  if (same != requestHeaders_.end()) {
    *same = {std::move(name), std::move(value)};
  } else {
    requestHeaders_.emplace_back(std::move(name), std::move(value));
  }
}

void WebRequest::SetUploadBody(std::string bytes) {
  if (!Sent("body")) body_ = std::move(bytes);
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
  if (!Sent("download handler")) handler_ = std::move(handler);
}

void WebRequest::SendWebRequest() {
  if (!Engine::Exists()) {
    sent_ = true;
    // service_ is null here, so Finish only records the result.
    Finish(Result::ConnectionError, "No engine is running");
    return;
  }
  SendWebRequest(WebRequestService::Current());
}

void WebRequest::SendWebRequest(WebRequestService& service) {
  if (sent_) {
    Log::Error("A web request can be sent only once");
    return;
  }
  sent_ = true;
  service.Start(*this);
}

void WebRequest::Abort() {
  if (!service_) return;
  // Waits until the network thread has let go, so the handler can be discarded and the last counts
  // read without a race.
  service_->Cancel(*this);
  bool cutShort;
  {
    std::lock_guard lock(transfer_->mutex);
    cutShort = transfer_->aborted;
  }
  // It may have ended on its own just before; an aborted request keeps no body either way.
  if (!cutShort && handler_) handler_->Discard();
  Snapshot();
  Finish(Result::ConnectionError, "Request aborted");
}

float WebRequest::downloadProgress() const {
  // A reply that ended counts as complete even if its length was never known.
  if (result_ == Result::Success || result_ == Result::ProtocolError) return 1.0f;
  if (expected_ <= 0) return 0.0f;
  // 300 of 1200 bytes gives 0.25. The division is done in double because float cannot hold large
  // byte counts exactly.
  return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(expected_)));
}

float WebRequest::uploadProgress() const {
  // With nothing to upload, progress jumps from 0 to 1 when the request is done.
  if (!body_ || body_->empty()) return IsDone() ? 1.0f : 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(uploaded_) / static_cast<double>(body_->size())));
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  std::optional<std::string> joined;
  for (const auto& [key, value] : responseHeaders_) {
    if (!SameName(key, name)) continue;
    // Repeated headers are joined in order, "a" and "b" giving "a, b". No match gives nullopt,
    // which differs from an empty value.
    if (joined) {
      *joined += ", ";
      *joined += value;
    } else {
      joined = value;
    }
  }
  return joined;
}

// The counters are atomics, so this needs no lock and works while the transfer runs.
void WebRequest::Snapshot() {
  detail::CurlTransfer& t = *transfer_;
  downloaded_ = t.received.load(std::memory_order_relaxed);
  expected_ = t.expected.load(std::memory_order_relaxed);
  uploaded_ = t.uploaded.load(std::memory_order_relaxed);
}

void WebRequest::Refresh() {
  Snapshot();
  detail::CurlTransfer& t = *transfer_;
  std::unique_lock lock(t.mutex);
  if (!t.finished) return;
  responseCode_ = t.status;
  responseHeaders_ = t.headers;
  if (t.aborted) return;  // Abort() or Detach() says the rest
  // Tested before the libcurl code: a handler that refuses data also causes a write error there,
  // which would hide the real reason.
  if (t.handlerFailed) {
    std::string error = t.handlerError;
    // The text is copied and the lock released first, so neither Finish nor the handler's Complete
    // runs under it.
    lock.unlock();
    Finish(Result::DataProcessingError, std::move(error));
  } else if (t.code != CURLE_OK) {
    // libcurl may leave the buffer empty, in which case its general text for the code is used.
    std::string error = t.curlError[0] ? std::string(t.curlError) : std::string(curl_easy_strerror(t.code));
    lock.unlock();
    Finish(Result::ConnectionError, std::move(error));
  } else if (t.status >= 400) {
    std::string error = t.statusLine.empty() ? "HTTP error " + std::to_string(t.status) : t.statusLine;
    lock.unlock();
    Finish(Result::ProtocolError, std::move(error));
  } else {
    lock.unlock();
    std::string error;
    if (handler_ && !handler_->Complete(error)) {
      Finish(Result::DataProcessingError, std::move(error));
    } else {
      Finish(Result::Success, {});
    }
  }
}

void WebRequest::Finish(Result result, std::string error) {
  // Must come before service_ is cleared, since it is the way back to the list.
  if (service_) service_->Forget(*this);
  service_ = nullptr;
  result_ = result;
  error_ = std::move(error);
}

void WebRequest::Detach() {
  Refresh();
  // Refresh settles a transfer that ended on its own; one that was cut off is still open and is
  // closed here.
  if (!IsDone()) Finish(Result::ConnectionError, "Request aborted");
}

WebRequestService::WebRequestService(WebRequestSettings settings)
    : settings_(settings), transport_(std::make_unique<detail::CurlTransport>(settings.maxConnectionsPerHost)) {}

WebRequestService::~WebRequestService() {
  // Every transfer ends (aborted where still running) before the requests learn of it.
  transport_.reset();
  for (std::size_t i = 0; i < active_.size(); ++i) {
    if (active_[i] != nullptr) active_[i]->Detach();
  }
}

WebRequestService& WebRequestService::Current() { return Engine::Current().Extension<WebRequestService>(); }

// Transfers already started keep the settings they were given; only the connection cap reaches the
// running transport.
void WebRequestService::SetSettings(const WebRequestSettings& settings) {
  if (settings.maxConnectionsPerHost != settings_.maxConnectionsPerHost) {
    transport_->SetMaxConnectionsPerHost(settings.maxConnectionsPerHost);
  }
  settings_ = settings;
}

void WebRequestService::PreFrame() {
  // Refresh may finish a request, which leaves a hole in its place.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    if (active_[i] != nullptr) active_[i]->Refresh();
  }
  if (forgotten_ == 0) return;
  std::size_t kept = 0;
  for (WebRequest* request : active_) {
    if (request == nullptr) continue;
    // Each request must know its new slot, or Forget would clear another's: A, hole, C becomes A,
    // C, and C moves from 2 to 1.
    request->activeAt_ = kept;
    active_[kept++] = request;
  }
  active_.resize(kept);
  forgotten_ = 0;
}

void WebRequestService::Start(WebRequest& request) {
  request.service_ = this;
  request.transfer_ = std::make_shared<detail::CurlTransfer>();
  // The size before the push is the slot the request is about to get.
  request.activeAt_ = active_.size();
  active_.push_back(&request);
  transport_->Start(request, request.transfer_, settings_);
}

void WebRequestService::Cancel(WebRequest& request) { transport_->Cancel(request.transfer_); }

void WebRequestService::Forget(WebRequest& request) {
  // The slot is only emptied, so other requests' positions and a loop over the list stay valid
  // until PreFrame closes the gaps.
  active_[request.activeAt_] = nullptr;
  ++forgotten_;
}

}  // namespace engine
