// One engine frame against a plain loop doing the same work: 10,000 components with a trivial
// update, and 100,000 routines that each wait one frame. The component frame is compared with a
// loop over the very same components (the engine's own cost) and, for reference, with a loop over
// small hand-made objects (which also shows what the object layout costs).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

constexpr int kComponents = 10'000;
constexpr int kRoutines = 100'000;

// The engine wants folders; a scratch one per run keeps the user's own untouched.
class ScratchEngine {
 public:
  ScratchEngine() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    clock_ = std::make_shared<engine::ManualClock>();
    engine::EngineOptions options;
    options.clock = clock_;
    options.dataFolder = root_ / "data";
    options.cacheFolder = root_ / "cache";
    options.configFolder = root_ / "config";
    engine_ = std::make_unique<engine::Engine>(std::move(options));
  }
  ~ScratchEngine() {
    engine_.reset();
    std::filesystem::remove_all(root_);
  }
  void Frame() {
    clock_->Advance(1.0 / 60);
    engine_->RunFrame();
  }
  engine::Scene& scene() { return engine::SceneManager::GetActiveScene(); }

 private:
  std::filesystem::path root_;
  std::shared_ptr<engine::ManualClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
};

class Counter : public engine::Component {
 public:
  long long count = 0;
  void Update() override { ++count; }
};

// The hand-written equivalent: heap objects behind a virtual call, in one vector.
struct Ticker {
  virtual ~Ticker() = default;
  virtual void Tick() = 0;
};
struct CountingTicker : Ticker {
  long long count = 0;
  void Tick() override { ++count; }
};

void BM_PlainLoop_10kUpdates(benchmark::State& state) {
  std::vector<std::unique_ptr<Ticker>> tickers;
  for (int i = 0; i < kComponents; ++i) tickers.push_back(std::make_unique<CountingTicker>());
  for (auto _ : state) {
    for (auto& ticker : tickers) ticker->Tick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainLoop_10kUpdates);

void BM_EngineFrame_10kComponents(benchmark::State& state) {
  ScratchEngine engine;
  for (int i = 0; i < kComponents; ++i) engine.scene().CreateObject("c").AddComponent<Counter>();
  engine.Frame();  // Start runs once, outside the measurement
  for (auto _ : state) {
    engine.Frame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EngineFrame_10kComponents);

// The same components, called by a plain loop: what the engine's frame costs beyond the work itself.
void BM_PlainLoop_10kSameComponents(benchmark::State& state) {
  ScratchEngine engine;
  std::vector<Counter*> counters;
  for (int i = 0; i < kComponents; ++i) {
    counters.push_back(&engine.scene().CreateObject("c").AddComponent<Counter>());
  }
  for (auto _ : state) {
    for (Counter* counter : counters) counter->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainLoop_10kSameComponents);

// The same loop forced to make the virtual call the engine must make (it cannot know the types).
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively"))) void CallAll(
    const std::vector<Counter*>& counters) {
  for (Counter* counter : counters) counter->Update();
}

void BM_PlainLoop_10kVirtualUpdates(benchmark::State& state) {
  ScratchEngine engine;
  std::vector<Counter*> counters;
  for (int i = 0; i < kComponents; ++i) {
    counters.push_back(&engine.scene().CreateObject("c").AddComponent<Counter>());
  }
  for (auto _ : state) {
    CallAll(counters);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainLoop_10kVirtualUpdates);

engine::Routine CountFrames(long long* count) {
  for (;;) {
    ++*count;
    co_await engine::NextFrame();
  }
}

// The hand-written equivalent of a routine waiting a frame: a state object stepped once per frame.
struct Stepper {
  virtual ~Stepper() = default;
  virtual void Step() = 0;
};
struct CountingStepper : Stepper {
  explicit CountingStepper(long long* c) : count(c) {}
  long long* count;
  void Step() override { ++*count; }
};

void BM_PlainLoop_100kSteps(benchmark::State& state) {
  long long count = 0;
  std::vector<std::unique_ptr<Stepper>> steppers;
  for (int i = 0; i < kRoutines; ++i) steppers.push_back(std::make_unique<CountingStepper>(&count));
  for (auto _ : state) {
    for (auto& stepper : steppers) stepper->Step();
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_PlainLoop_100kSteps);

void BM_EngineFrame_100kRoutines(benchmark::State& state) {
  ScratchEngine engine;
  class Host : public engine::Component {};
  Host& host = engine.scene().CreateObject("host").AddComponent<Host>();
  long long count = 0;
  for (int i = 0; i < kRoutines; ++i) host.StartRoutine(CountFrames(&count));
  engine.Frame();
  for (auto _ : state) {
    engine.Frame();
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_EngineFrame_100kRoutines);

// Prints every run as usual, then each engine case's ratio to its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    Ratio("BM_EngineFrame_10kComponents", "BM_PlainLoop_10kSameComponents", "(aim: within 2x)");
    Ratio("BM_EngineFrame_10kComponents", "BM_PlainLoop_10kVirtualUpdates", "(same loop, virtual call kept)");
    Ratio("BM_EngineFrame_10kComponents", "BM_PlainLoop_10kUpdates", "(compact objects, for reference)");
    Ratio("BM_EngineFrame_100kRoutines", "BM_PlainLoop_100kSteps", "");
  }

 private:
  void Ratio(const std::string& measured, const std::string& baseline, const char* note) const {
    auto m = times_.find(measured), b = times_.find(baseline);
    if (m == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("%s / %s = %.2fx %s\n", measured.c_str(), baseline.c_str(), m->second / b->second, note);
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
