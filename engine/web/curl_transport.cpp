/*
 * Runs web transfers through one libcurl multi handle on a thread of its own. Start, Cancel and
 * SetMaxConnectionsPerHost queue work under mutex_ for Run, which admits transfers as their host
 * has room and drives libcurl. Static callbacks feed the handler, headers and counters meanwhile.
 * An ending goes through Conclude, which ends the handler, publishes the outcome under the
 * transfer's mutex, frees the libcurl handle and then sets released, in that order. While the
 * thread lives, running_, hosts_ and perHost_ are its alone and need no lock.
 */
#include "engine/web/curl_transport.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

namespace engine::detail {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Line ends are cut only at the back, where libcurl leaves them on a header line.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Spaces and bytes outside printable ASCII are not allowed in a URL; escape them the way a
// browser does (local paths with spaces, non-ASCII names), leaving everything else as given.
std::string EscapeUnsafe(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    // Where char is signed, 0xC3 would be negative and index outside kHex; as unsigned it gives
    // "%C3". A "%" is left as it is, so a URL that is already escaped is not escaped twice.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// Transfers handed to libcurl at once per connection a host may have. The rest wait here and take
// a place on this thread the moment one ends, with no frame between; libcurl walks every handle it
// holds on each call, so a long queue inside it slows every transfer, and a waiting transfer's
// overall time-out starts only once it can run.
constexpr long kPlacesPerConnection = 1;

// "http://host:port" of a URL: what libcurl's per-host connection cap counts by.
std::string HostOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const auto end = url.find_first_of("/?#", scheme + 3);
  return std::string(url.substr(0, end));
}

}  // namespace

// Runs on the network thread for each piece of the body. Returning anything but the length makes
// libcurl end the transfer with a write error; the reason is left in handlerError for the main
// thread.
std::size_t CurlTransport::OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<CurlTransfer*>(context);
  std::size_t length = size * count;
  // fetch_add returns the old count, so the length is added again to get the new one.
  const std::uint64_t received = transfer.received.fetch_add(length, std::memory_order_relaxed) + length;
  if (!transfer.handler) return length;
  std::string error;
  // Checked before the handler sees the piece: with a limit of 100, 90 bytes held and 20 arriving,
  // 110 is refused and the handler stays at 90.
  if (transfer.memoryLimit > 0 && received > transfer.memoryLimit) {
    std::lock_guard lock(transfer.mutex);
    transfer.handlerFailed = true;
    transfer.handlerError = "The reply is larger than the " + std::to_string(transfer.memoryLimit) +
                            " bytes a request may keep in memory";
    return 0;
  }
  if (transfer.handler->Receive(data, length, error)) return length;
  std::lock_guard lock(transfer.mutex);
  transfer.handlerFailed = true;
  transfer.handlerError = std::move(error);
  return 0;
}

// libcurl calls this once per header line, line end included. The blank line that closes the
// headers has no colon and falls through unused.
std::size_t CurlTransport::OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<CurlTransfer*>(context);
  std::size_t length = size * count;
  std::string_view line(data, length);
  if (line.empty()) return length;
  std::lock_guard lock(transfer.mutex);
  if (line.starts_with("HTTP/")) {
    // A new reply (after a redirect or an interim 100) replaces what came before.
    transfer.headers.clear();
    transfer.statusLine = std::string(Trim(line));
  } else if ((line.front() == ' ' || line.front() == '\t') && !transfer.headers.empty()) {
    transfer.headers.back().second += " ";
    transfer.headers.back().second += Trim(line);
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer.headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  }
  return length;
}

int CurlTransport::OnProgress(void* context, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t uploadNow) {
  auto& transfer = *static_cast<CurlTransfer*>(context);
  // libcurl reports 0 while the length is unknown; -1 keeps that apart from a real length.
  transfer.expected.store(downloadTotal > 0 ? downloadTotal : -1, std::memory_order_relaxed);
  transfer.uploaded.store(static_cast<std::uint64_t>(uploadNow), std::memory_order_relaxed);
  return 0;
}

CurlTransfer::~CurlTransfer() {
  // The easy handle refers to the header list, so it goes first. Both are null here if Conclude
  // has already run.
  if (easy) curl_easy_cleanup(easy);
  if (headerList) curl_slist_free_all(headerList);
}

CurlTransport::CurlTransport(long maxConnectionsPerHost) : perHost_(maxConnectionsPerHost) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, maxConnectionsPerHost);
  // Started last, because Run uses multi_ and its options at once.
  thread_ = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  // After the join this thread alone touches the queues and maps. Whatever is queued, waiting or
  // running is concluded as aborted, so a handler gets its End call even at shutdown.
  thread_.join();
  for (auto& transfer : toAdd_) Conclude(*transfer, CURLE_ABORTED_BY_CALLBACK, true);
  for (auto& [name, host] : hosts_) {
    for (auto& transfer : host.waiting) Conclude(*transfer, CURLE_ABORTED_BY_CALLBACK, true);
  }
  for (auto& [easy, transfer] : running_) {
    // The multi handle must let go of an easy handle before Conclude frees it.
    curl_multi_remove_handle(multi_, easy);
    Conclude(*transfer, CURLE_ABORTED_BY_CALLBACK, true);
  }
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

void CurlTransport::Start(const WebRequest& request, const std::shared_ptr<CurlTransfer>& transfer,
                          const WebRequestSettings& settings) {
  CurlTransfer& t = *transfer;
  t.url = request.url();
  t.host = HostOf(t.url);
  t.method = request.method();
  t.requestHeaders = request.requestHeaders();
  t.body = request.body_;
  t.settings = settings;
  t.handler = request.downloadHandler();
  bool wake;
  {
    std::lock_guard lock(mutex_);
    // Only a thread gone to wait is woken, once; a busy one looks for new transfers before it waits.
    wake = polling_;
    // Clearing the flag here lets a burst of Start calls wake the thread only once.
    polling_ = false;
    toAdd_.push_back(transfer);
  }
  if (wake) curl_multi_wakeup(multi_);
}

bool CurlTransport::SetUp(CurlTransfer& t) {
  t.easy = curl_easy_init();
  if (t.easy == nullptr) return false;
  CURL* easy = t.easy;
  t.url = EscapeUnsafe(t.url);
  const WebRequestSettings& settings = t.settings;

  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A local file can be asked for directly, but a redirect may lead only to http or https.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
  // A transfer slower than 1 byte per second for the low-speed time is given up as stalled.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.lowSpeedTime.count()));
  // libcurl keeps this pointer, as it does the body and callback pointers below, so the transfer
  // must outlive its easy handle. running_ holds a reference for that long.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.curlError);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  // Without this libcurl never calls OnProgress.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
  if (t.handler && t.handler->WantsLargeBuffer()) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
  // Only replies kept in memory get a size limit and an overall time-out; others are bounded by
  // the connect and low-speed limits alone.
  if (t.handler && t.handler->KeepsInMemory()) {
    t.memoryLimit = settings.maxMemoryReply;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.memoryReplyTimeout.count()));
  }

  const std::string& method = t.method;
  const bool hasBody = t.body.has_value();
  if (method == "HEAD") {
    // A HEAD reply may announce a length without sending a body, so LengthBroken must not compare
    // them.
    t.bodyExpected = false;
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (hasBody) {
    // The size is given explicitly because the body may hold zero bytes, and libcurl does not copy
    // the data.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body->size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body->data());
    // Setting post fields makes the request a POST, so PUT, PATCH and others need their name put
    // back.
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  // libcurl adds a few headers of its own; an empty "Name:" entry keeps each of them off the wire.
  bool hasContentType = false, hasExpect = false, hasAccept = false;
  for (const auto& [name, value] : t.requestHeaders) {
    hasContentType |= SameName(name, "Content-Type");
    hasExpect |= SameName(name, "Expect");
    hasAccept |= SameName(name, "Accept");
    // libcurl reads "Name;" as a header with an empty value, whereas "Name:" would remove the
    // header.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  if (hasBody && !hasContentType) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
  if (!hasExpect) t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (!hasAccept) t.headerList = curl_slist_append(t.headerList, "Accept:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
  return true;
}

// Blocks until the network thread has concluded the transfer, so it must not be called from that
// thread, for example inside a handler. The transfer must have been given to Start, or nothing
// would ever release it.
void CurlTransport::Cancel(const std::shared_ptr<CurlTransfer>& transfer) {
  std::unique_lock lock(mutex_);
  if (transfer->released) return;
  toCancel_.push_back(transfer);
  curl_multi_wakeup(multi_);
  released_.wait(lock, [&] { return transfer->released.load(); });
}

void CurlTransport::SetMaxConnectionsPerHost(long count) {
  {
    std::lock_guard lock(mutex_);
    maxPerHost_ = count;
    maxPerHostChanged_ = true;
  }
  curl_multi_wakeup(multi_);
}

void CurlTransport::Run() {
  std::vector<std::shared_ptr<CurlTransfer>> adds, cancels;
  for (;;) {
    // Stays -1 when the cap has not changed, so a cap of 0, which means no limit, still gets
    // through.
    long cap = -1;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      adds.swap(toAdd_);
      cancels.swap(toCancel_);
      if (maxPerHostChanged_) cap = maxPerHost_;
      maxPerHostChanged_ = false;
    }
    if (cap >= 0) {
      curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, cap);
      perHost_ = cap;
      // More places: the waiting transfers take them now.
      for (auto& [name, host] : hosts_) Fill(host);
    }
    // New transfers go before cancels: one started and cancelled between two rounds must be in a
    // queue or running_ to be found, or Cancel would wait forever.
    for (auto& transfer : adds) Admit(transfer);
    adds.clear();
    for (auto& transfer : cancels) {
      // A transfer that has not been set up has no easy handle and can only be in a host's queue.
      // One that has already ended is in neither place, and its Cancel is already satisfied.
      if (auto it = running_.find(transfer->easy); transfer->easy && it != running_.end()) {
        curl_multi_remove_handle(multi_, transfer->easy);
        running_.erase(it);
        Conclude(*transfer, CURLE_ABORTED_BY_CALLBACK, true);
        Vacate(transfer->host);
      } else {
        CancelWaiting(transfer);
      }
    }
    cancels.clear();

    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // Both values are copied out because removing the handle makes the message invalid.
      CURLcode code = message->data.result;
      auto it = running_.find(easy);
      if (it == running_.end()) continue;
      std::shared_ptr<CurlTransfer> transfer = std::move(it->second);
      running_.erase(it);
      curl_multi_remove_handle(multi_, easy);
      Conclude(*transfer, code, false);
      Vacate(transfer->host);
    }
    {
      std::lock_guard lock(mutex_);
      // Checked under the same lock that sets polling_, so a transfer added before is seen here
      // and one added after sends a wakeup. Cancels, cap changes and shutdown wake the thread
      // regardless, and libcurl remembers a wakeup sent before the poll.
      if (!toAdd_.empty()) continue;
      polling_ = true;
    }
    // A transfer handed over just now is due at once, so the wait returns at once.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    std::lock_guard lock(mutex_);
    polling_ = false;
  }
}

// With a cap of 6 the sixth transfer gets in (5 < 6) and the seventh waits. A cap of 0 or less
// means no limit.
bool CurlTransport::HasPlace(const Host& host) const {
  return perHost_ <= 0 || host.handed < perHost_ * kPlacesPerConnection;
}

void CurlTransport::Admit(const std::shared_ptr<CurlTransfer>& transfer) {
  const auto it = hosts_.try_emplace(transfer->host).first;
  it->second.waiting.push_back(transfer);
  Fill(it->second);
  if (it->second.handed == 0 && it->second.waiting.empty()) hosts_.erase(it);
}

// Takes transfers in order of arrival. It never erases the host, so Run can call it while
// iterating over hosts_; Admit and Vacate drop an idle host afterwards.
void CurlTransport::Fill(Host& host) {
  while (!host.waiting.empty() && HasPlace(host)) {
    std::shared_ptr<CurlTransfer> next = std::move(host.waiting.front());
    host.waiting.pop_front();
    if (!SetUp(*next)) {
      std::snprintf(next->curlError, sizeof next->curlError, "%s", "The transfer could not be set up");
      // Not marked as aborted, so the request reports a connection error with this text. No place
      // was taken, and the loop tries the next transfer.
      Conclude(*next, CURLE_FAILED_INIT, false);
      continue;
    }
    ++host.handed;
    // Recorded before libcurl gets the handle, so Run can map its completion back to the transfer.
    running_.emplace(next->easy, next);
    curl_multi_add_handle(multi_, next->easy);
  }
}

void CurlTransport::Vacate(const std::string& name) {
  const auto it = hosts_.find(name);
  if (it == hosts_.end()) return;
  --it->second.handed;
  Fill(it->second);
  if (it->second.handed == 0 && it->second.waiting.empty()) hosts_.erase(it);
}

void CurlTransport::CancelWaiting(const std::shared_ptr<CurlTransfer>& transfer) {
  const auto it = hosts_.find(transfer->host);
  if (it == hosts_.end()) return;
  auto& waiting = it->second.waiting;
  const auto at = std::find(waiting.begin(), waiting.end(), transfer);
  if (at == waiting.end()) return;
  // The host entry can stay: a transfer waits only while others hold its places, and the last
  // Vacate erases it.
  waiting.erase(at);
  Conclude(*transfer, CURLE_ABORTED_BY_CALLBACK, true);
}

namespace {

// A successful reply that announced its length and ended short (or long) of it: a cut transfer,
// whatever the connection said.
bool LengthBroken(CurlTransfer& transfer, long status, std::string& error) {
  // Local files have status 0 and are not checked either.
  if (!transfer.bodyExpected || status < 200 || status >= 300 || status == 204) return false;
  std::optional<std::uint64_t> announced;
  {
    std::lock_guard lock(transfer.mutex);
    for (const auto& [name, value] : transfer.headers) {
      // With any other encoding the announced length is not compared.
      if (SameName(name, "Content-Encoding") && !SameName(value, "identity")) return false;
      if (SameName(name, "Content-Length")) {
        std::uint64_t length = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        // Only a value that is a number to its last character counts; "12, 12" is treated as no
        // length at all.
        if (ec == std::errc() && end == value.data() + value.size()) announced = length;
      }
    }
  }
  const std::uint64_t received = transfer.received.load(std::memory_order_relaxed);
  // 640 bytes received of an announced 1000 is an error, and so is 1001.
  if (!announced || *announced == received) return false;
  error = "The reply ended after " + std::to_string(received) + " of its " + std::to_string(*announced) + " bytes";
  return true;
}

}  // namespace

// The single exit for a transfer. It takes mutex_ itself, so callers must not hold it.
void CurlTransport::Conclude(CurlTransfer& transfer, CURLcode code, bool aborted) {
  long status = 0;
  // Read now, as the handle is freed below.
  if (transfer.easy) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string lengthError;
  if (code == CURLE_OK && !aborted && LengthBroken(transfer, status, lengthError)) {
    code = CURLE_PARTIAL_FILE;
    std::snprintf(transfer.curlError, sizeof transfer.curlError, "%s", lengthError.c_str());
  }
  bool complete = code == CURLE_OK && !aborted;
  std::string endError;
  // The handler ends before finished is set, so the main thread cannot complete it while End is
  // still running.
  bool ended = transfer.handler ? transfer.handler->End(complete, endError) : true;
  {
    std::lock_guard lock(transfer.mutex);
    transfer.code = code;
    transfer.aborted = aborted;
    transfer.status = status;
    // An error already noted by OnBody is the cause and is not overwritten by what End reports.
    if (!ended && !transfer.handlerFailed) {
      transfer.handlerFailed = true;
      transfer.handlerError = std::move(endError);
    }
    transfer.finished = true;
  }
  // Freed here, so the request that ends it on the main thread has no libcurl work left.
  if (transfer.easy) curl_easy_cleanup(std::exchange(transfer.easy, nullptr));
  if (transfer.headerList) curl_slist_free_all(std::exchange(transfer.headerList, nullptr));
  {
    // Set under the mutex that Cancel waits with; otherwise the change could fall between its
    // check and its wait, and the notification would be lost.
    std::lock_guard lock(mutex_);
    transfer.released = true;
  }
  released_.notify_all();
}

}  // namespace engine::detail
