#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Utils {

// Decides whether the device is online by fetching a public page every CheckTime seconds, from scene
// start until it is destroyed; announces changes and the measured speed. Single instance.
class InternetController : public engine::Component {
 public:
  static inline engine::Ref<InternetController> instance;
  static InternetController* Instance() { return instance.Get(); }

  float CheckTime = 5;  // seconds between the end of one probe and the start of the next
  std::string ProbeUrl = "https://example.com/";

  CustomEvent<bool> InternetStateChange;
  CustomEvent<> InternetNeededOnActivity;
  CustomEvent<double> NotifySpeed;  // KB/s of each successful probe

  bool lastState = false;

  bool IsOnline() const { return lastState; }
  // True when `needs` is false or the last probe succeeded; otherwise raises InternetNeededOnActivity.
  bool ActivityNeedAndHasInternet(bool needs);

  // Whole KB of the body per second, to one decimal, halves to even; none for an elapsed time <= 0.
  static std::optional<double> ProbeSpeed(std::uint64_t bodyBytes, double seconds);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine ProbeLoop();
};

}  // namespace KestrionCommons::Utils
