// An engine on a manual clock over a scratch folder (the user's own stay untouched), for benchmarks
// that need scenes.
#pragma once

#include <memory>

#include "bench_support.h"
#include "engine/core/engine.h"
#include "testing/scratch_folder.h"

namespace bench_support {

class ScratchEngine {
 public:
  ScratchEngine() {
    clock_ = std::make_shared<engine::ManualClock>();
    engine::EngineOptions options;
    options.clock = clock_;
    options.dataFolder = root_.path() / "data";
    options.cacheFolder = root_.path() / "cache";
    options.configFolder = root_.path() / "config";
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  ~ScratchEngine() { engine_.reset(); }
  // One frame of 1/60 s on the manual clock.
  void Frame() {
    clock_->Advance(1.0 / 60);
    engine_->RunFrame();
  }
  engine::Scene& scene() { return engine::SceneManager::GetActiveScene(); }

 private:
  testing_support::ScratchFolder root_{"orvo-bench-engine"};
  std::shared_ptr<engine::ManualClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench_support
