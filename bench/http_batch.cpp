/*
 * Queues GET requests and drives them on one thread through a libcurl multi handle, gathering each
 * body in memory. Get only appends to the waiting queue; Run moves entries into the running map,
 * pumps libcurl, and passes each ended transfer's body to its callback. Callbacks may call Get,
 * since Run refills from the queue after handling finished transfers and stops only when nothing
 * is running.
 */
#include "http_batch.h"

#include <curl/curl.h>

#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

namespace bench_support {

namespace {

// Requests handed to libcurl at once; the rest wait here, as the app's own client starts its reads in batches.
constexpr std::size_t kHandedOver = 64;

// Returning the full byte count tells libcurl the chunk was taken; any other count would abort the
// transfer.
size_t Append(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

}  // namespace

struct HttpBatch::Impl {
  struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    OnBody onBody;
  };
  CURLM* multi = nullptr;
  std::deque<std::pair<std::string, OnBody>> waiting;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
  bool failed = false;

  void HandOver() {
    while (running.size() < kHandedOver && !waiting.empty()) {
      auto transfer = std::make_unique<Transfer>();
      transfer->easy = curl_easy_init();
      transfer->onBody = std::move(waiting.front().second);
      curl_easy_setopt(transfer->easy, CURLOPT_URL, waiting.front().first.c_str());
      curl_easy_setopt(transfer->easy, CURLOPT_WRITEFUNCTION, Append);
      // libcurl keeps this pointer, so the Transfer lives on the heap and its body stays put when
      // the unique_ptr moves into the map.
      curl_easy_setopt(transfer->easy, CURLOPT_WRITEDATA, &transfer->body);
      waiting.pop_front();
      curl_multi_add_handle(multi, transfer->easy);
      running.emplace(transfer->easy, std::move(transfer));
    }
  }
};

HttpBatch::HttpBatch(long connectionsPerHost) : impl_(new Impl) {
  impl_->multi = curl_multi_init();
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, connectionsPerHost);
}

HttpBatch::~HttpBatch() {
  for (auto& [easy, transfer] : impl_->running) {
    curl_multi_remove_handle(impl_->multi, easy);
    curl_easy_cleanup(easy);
  }
  curl_multi_cleanup(impl_->multi);
  delete impl_;
}

void HttpBatch::Get(const std::string& url, OnBody onBody) { impl_->waiting.emplace_back(url, std::move(onBody)); }

bool HttpBatch::Run() {
  impl_->HandOver();
  while (!impl_->running.empty()) {
    int active = 0;
    curl_multi_perform(impl_->multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      if (message->data.result != CURLE_OK) impl_->failed = true;
      CURL* easy = message->easy_handle;
      // Taking the node out keeps the body and callback alive after the handle is freed. The
      // callback runs for a failed transfer too, with whatever arrived.
      auto node = impl_->running.extract(easy);
      curl_multi_remove_handle(impl_->multi, easy);
      curl_easy_cleanup(easy);
      if (node.mapped()->onBody) node.mapped()->onBody(std::move(node.mapped()->body));
    }
    impl_->HandOver();
    // Sleeps until a socket is ready or 100 ms pass, instead of spinning.
    if (!impl_->running.empty()) curl_multi_poll(impl_->multi, nullptr, 0, 100, nullptr);
  }
  return !impl_->failed;
}

}  // namespace bench_support
