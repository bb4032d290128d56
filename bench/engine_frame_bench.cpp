// One engine frame against a plain loop doing the same work: 10,000 components with a trivial
// update, and 100,000 routines that each wait one frame. The component frame is compared with a
// loop over the very same components (the engine's own cost) and, for reference, with a loop over
// small hand-made objects (which also shows what the object layout costs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "scratch_engine.h"
#include "engine/core/engine.h"

namespace {

using bench_support::ScratchEngine;

constexpr int kComponents = 10'000;
constexpr int kRoutines = 100'000;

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

// Each engine case's ratio to its baseline.
void PrintRatios(const bench_support::RatioReporter& times) {
  times.PrintRatio("BM_EngineFrame_10kComponents", "BM_PlainLoop_10kSameComponents", "(aim: within 2x)");
  times.PrintRatio("BM_EngineFrame_10kComponents", "BM_PlainLoop_10kVirtualUpdates", "(same loop, virtual call kept)");
  times.PrintRatio("BM_EngineFrame_10kComponents", "BM_PlainLoop_10kUpdates", "(compact objects, for reference)");
  times.PrintRatio("BM_EngineFrame_100kRoutines", "BM_PlainLoop_100kSteps", "");
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithRatios(argc, argv, PrintRatios); }
