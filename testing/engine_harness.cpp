/*
 * Builds an engine over the scratch folders and drives it frame by frame. Start makes the clock,
 * the engine and the scene, and the stepping methods advance that clock before each RunFrame, so
 * time moves only through them. AdvanceTime counts simulated time, while RunUntil copies real time
 * for work that happens outside the engine.
 */
#include "testing/engine_harness.h"

#include "engine/web/web_request.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace testing_support {

EngineHarness::EngineHarness() {
  // Code under test never reaches the developer's own keyring; the keyring test brings its own bus.
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  Start();
}

EngineHarness::~EngineHarness() = default;

void EngineHarness::Start() {
  clock_ = std::make_shared<engine::ManualClock>();
  engine::EngineOptions options;
  options.clock = clock_;
  options.dataFolder = dataFolder();
  options.cacheFolder = cacheFolder();
  options.configFolder = configFolder();
  engine_ = std::make_unique<engine::Engine>(std::move(options));
  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Test"));
}

void EngineHarness::Restart() {
  // Destroyed first, because Start constructs the new engine before assigning it, and two would
  // otherwise share the folders.
  engine_.reset();
  Start();
}

engine::Scene& EngineHarness::scene() {
  if (auto* test = engine::SceneManager::GetSceneByName("Test")) return *test;
  return engine::SceneManager::GetActiveScene();
}

void EngineHarness::Step(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(frameSeconds);
    engine_->RunFrame();
  }
}

void EngineHarness::AdvanceTime(double seconds) {
  constexpr double kFrame = 1.0 / 60;
  const double scale = engine_->frameTimes().timeScale;
  // A stopped game clock would never get there; step the same span of unscaled time instead.
  const bool unscaled = scale <= 0;
  const auto now = [&] {
    return unscaled ? engine_->frameTimes().unscaledTime : engine_->frameTimes().time;
  };
  // The tiny allowance absorbs rounding: 0.05 s is three frames of 1/60, even if their sum falls
  // just short.
  const double target = now() + seconds - 1e-9;
  while (now() < target) Step(1, kFrame);
}

bool EngineHarness::RunUntilRequestsAnswered(double realSecondsLimit) {
  if (!RunUntil([] { return engine::WebRequestService::Current().InFlight() == 0; }, realSecondsLimit)) return false;
  Step();
  return true;
}

bool EngineHarness::RunUntil(std::function<bool()> pred, double realSecondsLimit) {
  using Steady = std::chrono::steady_clock;
  const auto start = Steady::now();
  auto last = start;
  // A condition that already holds returns true without running a frame, even with a limit of
  // zero.
  while (!pred()) {
    const auto now = Steady::now();
    if (std::chrono::duration<double>(now - start).count() > realSecondsLimit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Measured since the last reading, so the time spent in RunFrame and pred is passed on as well
    // as the sleep.
    const auto after = Steady::now();
    clock_->Advance(std::chrono::duration<double>(after - last).count());
    last = after;
    engine_->RunFrame();
  }
  return true;
}

}  // namespace testing_support
