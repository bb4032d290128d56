/*
 * Queues analytics events and posts them in batches as JSON, one request at a time. Send and Flush
 * do no network work: they change the queue or a flag, and PreFrame later settles a finished
 * request and decides whether to post. A batch moves from `waiting_` to `sending_` until its
 * outcome is known, then counts as delivered, is dropped, or returns to the front of the queue.
 * Both containers count against the queue limit.
 */
#include "backend/analytics/analytics_client.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace KestrionCommons::Analytics {

namespace {

nlohmann::ordered_json ToJson(const AnalyticsEvent& event) {
  // An array, not an object keyed by name, so repeated names and their order survive.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
  for (const auto& parameter : event.parameters) {
    // Starts as JSON null and stays null for a parameter added without a value.
    nlohmann::ordered_json value;
    if (const auto* text = std::get_if<std::string>(&parameter.value)) value = *text;
    if (const auto* flag = std::get_if<bool>(&parameter.value)) value = *flag;
    parameters.push_back({{"name", parameter.name}, {"value", std::move(value)}});
  }
  return {{"service", event.service}, {"name", event.name}, {"parameters", std::move(parameters)}};
}

}  // namespace

AnalyticsEvent& AnalyticsEvent::Add(std::string parameter, std::string value) {
  parameters.push_back({std::move(parameter), std::move(value)});
  return *this;
}

AnalyticsEvent& AnalyticsEvent::Add(std::string parameter, bool value) {
  parameters.push_back({std::move(parameter), value});
  return *this;
}

AnalyticsEvent& AnalyticsEvent::Add(std::string parameter, std::optional<std::string> value) {
  if (value) return Add(std::move(parameter), std::move(*value));
  // An empty optional still records the name, which is sent with a null value.
  parameters.push_back({std::move(parameter), std::monostate{}});
  return *this;
}

AnalyticsEvent& AnalyticsEvent::Set(std::string parameter, std::variant<std::monostate, std::string, bool> value) {
  for (auto& existing : parameters) {
    if (existing.name == parameter) {
      existing.value = std::move(value);
      return *this;
    }
  }
  parameters.push_back({std::move(parameter), std::move(value)});
  return *this;
}

// Gives the first match. The pointer goes into the vector, so a later Add may invalidate it.
const AnalyticsEvent::Parameter* AnalyticsEvent::Find(const std::string& parameter) const {
  for (const auto& existing : parameters) {
    if (existing.name == parameter) return &existing;
  }
  return nullptr;
}

AnalyticsClient::AnalyticsClient(engine::Engine& engine) : engine_(engine) {}

AnalyticsClient::~AnalyticsClient() = default;

AnalyticsClient* AnalyticsClient::Current() {
  if (!engine::Engine::Exists()) return nullptr;
  return &engine::Engine::Current().Extension<AnalyticsClient>();
}

void AnalyticsClient::SetAddress(std::string address) { address_ = std::move(address); }

double AnalyticsClient::Now() const { return engine_.realtimeSinceStartup(); }

void AnalyticsClient::Send(AnalyticsEvent event) {
  waiting_.push_back({Now(), std::move(event)});
  // Trimming after the push drops from the old end: with a limit of 5, eight events sent in a row
  // leave the last five.
  Trim();
}

void AnalyticsClient::Flush() { flushAsked_ = true; }

void AnalyticsClient::Trim() {
  // The comparison guards the unsigned subtraction, which would wrap if the limit were lowered
  // below the batch under way. A limit of 5 with 2 in flight leaves room for 3.
  const std::size_t room = settings_.queueLimit > sending_.size() ? settings_.queueLimit - sending_.size() : 0;
  while (waiting_.size() > room) {
    waiting_.pop_front();
    ++dropped_;
  }
}

void AnalyticsClient::PreFrame() {
  // Settling first frees the slot, so the next batch can go out in this same frame.
  if (request_ && request_->IsDone()) Settle();
  if (request_ || waiting_.empty() || address_.empty() || Now() < notBefore_) return;
  const bool full = waiting_.size() >= settings_.batchSize;
  // The front event is the oldest. Events put back after a failure keep their `since`, so their
  // wait goes on counting.
  const bool due = Now() - waiting_.front().since >= settings_.flushSeconds;
  if (full || due || flushAsked_) Post();
}

void AnalyticsClient::Post() {
  // At least one event is taken, so a batch size of 0 cannot post empty arrays without end.
  const std::size_t count = std::min(waiting_.size(), std::max<std::size_t>(settings_.batchSize, 1));
  nlohmann::ordered_json batch = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < count; ++i) {
    batch.push_back(ToJson(waiting_.front().event));
    sending_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
  }
  // The flag lasts until the queue is empty: a flush of 50 events at a batch size of 20 posts 20,
  // 20 and 10.
  if (waiting_.empty()) flushAsked_ = false;
  request_ = engine::WebRequest::Post(address_, batch.dump());
  request_->SetRequestHeader("Content-Type", "application/json");
  request_->SendWebRequest();
}

void AnalyticsClient::Settle() {
  const auto result = request_->result();
  const long status = request_->responseCode();
  request_.reset();
  if (result == engine::WebRequest::Result::Success) {
    delivered_ += sending_.size();
    sending_.clear();
    return;
  }
  // Statuses outside 400 to 499, such as 503, fall through to the retry below.
  if (result == engine::WebRequest::Result::ProtocolError && status >= 400 && status < 500) {
    // The sink will never take this batch; keeping it would block every later one.
    engine::Log::Warning("Analytics events refused by the sink (status " + std::to_string(status) + ")");
    dropped_ += sending_.size();
    sending_.clear();
    return;
  }
  // Offline or a failing sink: the batch waits in front of the others and is tried again later.
  for (auto it = sending_.rbegin(); it != sending_.rend(); ++it) waiting_.push_front(std::move(*it));
  // Walking the batch backwards keeps its order: for E0 and E1, E1 goes in front first, then E0
  // before it. Clearing must come before Trim, which would otherwise count these events twice.
  sending_.clear();
  Trim();
  notBefore_ = Now() + settings_.retrySeconds;
}

}  // namespace KestrionCommons::Analytics
