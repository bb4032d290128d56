/*
 * Turns posted JSON into records of an append-only JsonLines store and answers with JSON. Both
 * handlers check the body before they store anything, stamp the record with the injected clock,
 * and log the reason and answer 500 when an append fails. WebApp takes one row per post and can
 * refuse every Nth on purpose; AnalyticsSink takes one event or a batch.
 */
#include "sinks.h"

#include "http_util.h"
#include "log.h"

namespace localbackend {

using Json = nlohmann::json;

WebApp::WebApp(JsonLines& rows, int refuse_every_nth, std::function<std::int64_t()> now_ms)
    : rows_(rows), refuse_every_nth_(refuse_every_nth), now_ms_(std::move(now_ms)) {}

void WebApp::HandlePost(const std::string& web_app_id, const std::string& body, httplib::Response& res) {
  const Json row = Json::parse(body, nullptr, false);
  if (!row.is_object()) {
    return ReplyJson(res, 400, {{"result", "error"}, {"error", "The body is not a JSON object"}});
  }
  // Counted after the body check, so a malformed body does not move the cycle, while a refused row
  // does. With N = 2, attempts 2 and 4 get 503, and a retry can be refused again.
  const std::uint64_t attempt = ++attempts_;
  if (refuse_every_nth_ > 0 && attempt % static_cast<std::uint64_t>(refuse_every_nth_) == 0) {
    return ReplyJson(res, 503, {{"result", "error"}, {"error", "Row refused (refusing every Nth row)"}});
  }
  std::string error;
  if (!rows_.Append({{"webApp", web_app_id}, {"row", row}, {"receivedAt", Rfc3339Millis(now_ms_())}}, &error)) {
    LogLine("web app: " + error);
    return ReplyJson(res, 500, {{"result", "error"}, {"error", "The row could not be stored"}});
  }
  ReplyJson(res, 200, {{"result", "success"}, {"row", rows_.Size()}});
}

AnalyticsSink::AnalyticsSink(JsonLines& events, std::function<std::int64_t()> now_ms)
    : events_(events), now_ms_(std::move(now_ms)) {}

void AnalyticsSink::HandlePost(const std::string& path, const std::string& body, httplib::Response& res) {
  Json sent = Json::parse(body, nullptr, false);
  // A single event becomes a batch of one, so the rest handles just arrays.
  if (sent.is_object()) sent = Json::array({sent});
  bool valid = sent.is_array() && !sent.empty();
  // The whole batch is checked before the first append: [{...}, 2] stores nothing.
  for (const auto& event : sent) valid = valid && event.is_object();
  if (!valid) return ReplyJson(res, 400, {{"error", "The body is not an event object or an array of them"}});
  const std::string received = Rfc3339Millis(now_ms_());
  std::string error;
  for (const auto& event : sent) {
    if (!events_.Append({{"path", path}, {"event", event}, {"receivedAt", received}}, &error)) {
      LogLine("analytics: " + error);
      return ReplyJson(res, 500, {{"error", "The event could not be stored"}});
    }
  }
  ReplyJson(res, 200, {{"accepted", sent.size()}});
}

}  // namespace localbackend
