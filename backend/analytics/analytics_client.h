#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/extension.h"
#include "engine/web/web_request.h"

namespace engine {
class Engine;
}

namespace KestrionCommons::Analytics {

// One named event with its parameters in the order they were added; a name may repeat.
struct AnalyticsEvent {
  struct Parameter {
    std::string name;
    std::variant<std::monostate, std::string, bool> value;  // monostate: added without a value
  };

  std::string service;  // "vr" (the VR-analytics events) or "engine" (the engine's analytics)
  std::string name;
  std::vector<Parameter> parameters;

  AnalyticsEvent& Add(std::string parameter, std::string value);
  AnalyticsEvent& Add(std::string parameter, const char* value) { return Add(std::move(parameter), std::string(value)); }
  AnalyticsEvent& Add(std::string parameter, bool value);
  AnalyticsEvent& Add(std::string parameter, std::optional<std::string> value);
  // Map semantics of the engine's analytics: a parameter of the same name is replaced in place.
  AnalyticsEvent& Set(std::string parameter, std::variant<std::monostate, std::string, bool> value);

  const Parameter* Find(const std::string& parameter) const;
};

struct AnalyticsSettings {
  std::size_t batchSize = 20;      // a full batch is posted at once
  double flushSeconds = 10;        // a partial batch waits at most this long (real time)
  double retrySeconds = 30;        // after a failed post
  std::size_t queueLimit = 500;    // beyond it the oldest waiting events are dropped
};

// The analytics client of the app: events are queued, batched and posted as a JSON array to the
// configured analytics address. Offline, events wait in a bounded queue and the oldest are dropped
// quietly. One per engine.
class AnalyticsClient : public engine::EngineExtension {
 public:
  explicit AnalyticsClient(engine::Engine& engine);
  ~AnalyticsClient() override;

  // The running engine's client; nothing when no engine runs.
  static AnalyticsClient* Current();

  // Events wait until an address is set; an empty address holds them again.
  void SetAddress(std::string address);
  const std::string& address() const { return address_; }
  void SetSettings(const AnalyticsSettings& settings) { settings_ = settings; }
  const AnalyticsSettings& settings() const { return settings_; }

  void Send(AnalyticsEvent event);
  // Posts what waits now, without waiting for a full batch (still one post at a time).
  void Flush();

  std::size_t Waiting() const { return waiting_.size() + sending_.size(); }
  std::size_t Dropped() const { return dropped_; }
  std::size_t Delivered() const { return delivered_; }

  void PreFrame() override;

 private:
  double Now() const;
  void Post();
  void Settle();
  void Trim();

  engine::Engine& engine_;
  std::string address_;
  AnalyticsSettings settings_;
  struct Queued {
    double since;  // when it was sent to the client
    AnalyticsEvent event;
  };
  std::deque<Queued> waiting_;
  std::vector<Queued> sending_;
  std::shared_ptr<engine::WebRequest> request_;
  double notBefore_ = 0;      // no post before this time (after a failure)
  bool flushAsked_ = false;
  std::size_t dropped_ = 0;
  std::size_t delivered_ = 0;
};

}  // namespace KestrionCommons::Analytics
