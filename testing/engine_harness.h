#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "testing/scratch_folder.h"

namespace testing_support {

// A fresh engine on a manual clock with its own temp folders (removed at the end), an active
// scene "Test" and the log captured.
class EngineHarness {
 public:
  EngineHarness();
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::ManualClock& clock() { return *clock_; }

  // Advances the clock by frameSeconds, then runs a frame; `frames` times.
  void Step(int frames = 1, double frameSeconds = 1.0 / 60);
  // Steps frames of 1/60 s until that much game time passed.
  void AdvanceTime(double seconds);
  // Runs frames, the clock following real time, until pred holds or the limit passes (sockets).
  bool RunUntil(std::function<bool()> pred, double realSecondsLimit = 10);
  // Runs until every web request sent so far has been answered, then one more frame so that what
  // waited on them has run: the positive event a test of an absent callback waits for.
  bool RunUntilRequestsAnswered(double realSecondsLimit = 10);

  engine::LogCapture& Log() { return log_; }
  engine::Scene& scene();

  std::filesystem::path dataFolder() const { return root_.path() / "data"; }
  std::filesystem::path cacheFolder() const { return root_.path() / "cache"; }
  std::filesystem::path configFolder() const { return root_.path() / "config"; }

  // A simulated process restart: the engine shuts down and a new one starts over the same folders.
  void Restart();

 private:
  void Start();

  // First, so it goes last: the engine still writes into it while it shuts down.
  ScratchFolder root_;
  engine::LogCapture log_;
  std::shared_ptr<engine::ManualClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
