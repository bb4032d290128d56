// Baseline downloads in one process: GET requests over libcurl's multi interface, at most a few
// connections per host, each finished body handed to a callback that may queue further requests.
#pragma once

#include <functional>
#include <string>

namespace bench_support {

class HttpBatch {
 public:
  using OnBody = std::function<void(std::string body)>;

  explicit HttpBatch(long connectionsPerHost = 6);
  ~HttpBatch();
  HttpBatch(const HttpBatch&) = delete;
  HttpBatch& operator=(const HttpBatch&) = delete;

  void Get(const std::string& url, OnBody onBody);
  // Runs until every queued request (and every one queued meanwhile) has ended; false when one failed.
  bool Run();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace bench_support
