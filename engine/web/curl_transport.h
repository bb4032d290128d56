// The libcurl multi transport under web requests.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/web/web_request.h"

namespace engine::detail {

// One transfer, shared by the request (main thread) and the network thread. The request's copy
// (address, method, headers, body, settings) is the main thread's until Start; the easy handle is made
// from it, and freed, by the network thread, so a request costs the main thread no libcurl setup; the
// fields under `mutex` are the network thread's until `finished`.
struct CurlTransfer {
  CurlTransfer() = default;
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string url;
  std::string host;  // scheme and authority: the transfers handed to libcurl are counted by it
  std::string method;
  HttpHeaders requestHeaders;
  std::optional<std::string> body;
  WebRequestSettings settings;
  std::shared_ptr<DownloadHandler> handler;
  char curlError[CURL_ERROR_SIZE] = {};

  std::uint64_t memoryLimit = 0;  // 0: none
  bool bodyExpected = true;       // false for HEAD
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::int64_t> expected{-1};
  std::atomic<std::uint64_t> uploaded{0};

  std::mutex mutex;
  bool finished = false;
  bool aborted = false;
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string statusLine;
  HttpHeaders headers;
  bool handlerFailed = false;
  std::string handlerError;

  // Set by the network thread once it no longer touches the transfer.
  std::atomic<bool> released{false};
};

// The libcurl multi handle and the thread that drives it.
class CurlTransport {
 public:
  explicit CurlTransport(long maxConnectionsPerHost);
  ~CurlTransport();  // transfers still running end as aborted
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  // Copies what the transfer needs from the request and hands it to the network thread.
  void Start(const WebRequest& request, const std::shared_ptr<CurlTransfer>& transfer,
             const WebRequestSettings& settings);
  // Returns once the network thread has let go of the transfer (its handler ended).
  void Cancel(const std::shared_ptr<CurlTransfer>& transfer);
  void SetMaxConnectionsPerHost(long count);

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context);
  static int OnProgress(void* context, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t uploadNow);

  // Transfers waiting for one of their host's places in libcurl, and how many it holds.
  struct Host {
    long handed = 0;
    std::deque<std::shared_ptr<CurlTransfer>> waiting;
  };

  void Run();
  // Network thread: makes the transfer's easy handle; false when libcurl cannot.
  static bool SetUp(CurlTransfer& transfer);
  // Network thread: hands the transfer to libcurl when its host has a place, else queues it.
  void Admit(const std::shared_ptr<CurlTransfer>& transfer);
  // Network thread: the host's waiting transfers take its free places (set up here, so a waiting
  // transfer holds no easy handle).
  void Fill(Host& host);
  bool HasPlace(const Host& host) const;
  // Network thread: a transfer libcurl held has ended; its host's next one takes the place.
  void Vacate(const std::string& host);
  // Network thread: ends the transfer if it still waits for a place.
  void CancelWaiting(const std::shared_ptr<CurlTransfer>& transfer);
  void Conclude(CurlTransfer& transfer, CURLcode code, bool aborted);

  CURLM* multi_ = nullptr;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  bool polling_ = false;  // the network thread waits in libcurl's poll, or is about to
  std::vector<std::shared_ptr<CurlTransfer>> toAdd_;
  std::vector<std::shared_ptr<CurlTransfer>> toCancel_;
  long maxPerHost_ = 0;
  bool maxPerHostChanged_ = false;

  // Network thread only.
  std::unordered_map<CURL*, std::shared_ptr<CurlTransfer>> running_;
  std::unordered_map<std::string, Host> hosts_;
  long perHost_ = 0;  // the connection cap libcurl has
};

}  // namespace engine::detail
