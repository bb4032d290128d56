/*
 * Fetches one page again and again in a routine and turns the outcomes into an online flag. Start
 * launches the loop, which updates lastState; ActivityNeedAndHasInternet reads that flag without
 * probing, so its answer is as old as the last finished probe. For one probe, listeners hear the
 * speed before the state change.
 */
#include "foundation/internet_controller.h"

#include "engine/core/time.h"
#include "engine/web/web_request.h"
#include "foundation/common.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/text_format.h"

namespace KestrionCommons::Utils {

void InternetController::Awake() {
  RegisterOrDestroyNewcomer(*this, instance, "Error: Attempt to create another instance of ");
}

void InternetController::Start() { StartRoutine(ProbeLoop()); }

void InternetController::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("CheckTime", CheckTime);
  visitor.Field("ProbeUrl", ProbeUrl);
}

bool InternetController::ActivityNeedAndHasInternet(bool needs) {
  if (!needs || lastState) return true;
  InternetNeededOnActivity.Invoke();
  return false;
}

std::optional<double> InternetController::ProbeSpeed(std::uint64_t bodyBytes, double seconds) {
  // Written as a negated comparison so that NaN is refused along with zero and negative times.
  if (!(seconds > 0)) return std::nullopt;
  // Integer division drops the partial kilobyte first: 2047 bytes count as 1.
  const auto kilobytes = static_cast<double>(bodyBytes / 1024);
  return orvo::text::RoundHalfEven(kilobytes / seconds, 1);
}

engine::Routine InternetController::ProbeLoop() {
  while (true) {
    // Monotonic, so a wall-clock jump cannot make a negative or huge speed.
    const double started = engine::Time::realtimeSinceStartup();
    auto request = engine::WebRequest::Get(ProbeUrl);
    request->SendWebRequest();
    co_await request;
    const bool online = !Common::Failed(*request);
    if (online) {
      const auto speed = ProbeSpeed(request->downloadHandler()->data().size(), engine::Time::realtimeSinceStartup() - started);
      if (speed) NotifySpeed.Invoke(*speed);
    }
    request.reset();
    if (online != lastState) {
      // Stored before the event, so a listener that asks IsOnline sees the new state.
      lastState = online;
      InternetStateChange.Invoke(online);
    }
    co_await engine::Seconds(CheckTime);
  }
}

}  // namespace KestrionCommons::Utils
