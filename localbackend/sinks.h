#pragma once

// Where the app's fire-and-forget traffic lands: the spreadsheet web app's answer rows and the
// analytics events, each kept in an append-only file.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include <httplib.h>

#include "json_lines.h"

namespace localbackend {

class WebApp {
 public:
  // Attempt N, 2N, 3N, ... is refused when refuse_every_nth > 0.
  WebApp(JsonLines& rows, int refuse_every_nth, std::function<std::int64_t()> now_ms);
  void HandlePost(const std::string& web_app_id, const std::string& body, httplib::Response& res);

 private:
  JsonLines& rows_;
  int refuse_every_nth_;
  std::function<std::int64_t()> now_ms_;
  std::atomic<std::uint64_t> attempts_{0};
};

class AnalyticsSink {
 public:
  AnalyticsSink(JsonLines& events, std::function<std::int64_t()> now_ms);
  // A JSON object is one event, an array of objects several.
  void HandlePost(const std::string& path, const std::string& body, httplib::Response& res);

 private:
  JsonLines& events_;
  std::function<std::int64_t()> now_ms_;
};

}  // namespace localbackend
