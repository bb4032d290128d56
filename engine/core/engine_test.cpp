/*
 * Checks the engine as a whole through the harness: the order of stages within a frame, the
 * lifetime of extensions and worker jobs, the main-thread queue and the frame times. Order is
 * checked by letting extensions, components, routines and queued actions append to a shared
 * journal. The journal is passed around as a raw pointer and declared before the harness, so it
 * outlives the engine, whose shutdown may still write to it.
 */
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

struct Stages : EngineExtension {
  // Must be set before the first frame, since PreFrame and Draw write through it.
  Journal* journal = nullptr;
  void PreFrame() override { journal->push_back("PreFrame"); }
  void Draw() override { journal->push_back("Draw"); }
};

class Stepper : public Component {
 public:
  explicit Stepper(Journal* journal) : journal_(journal) {}

 protected:
  void Start() override {
    journal_->push_back("Start");
    StartRoutine(Waits());
  }
  void Update() override {
    journal_->push_back("Update");
    // Destroying the object here takes LateUpdate out of frame 3 and brings OnDestroy after that
    // frame's Draw.
    if (Time::frameCount() == 3) Destroy(sceneObject());
  }
  void LateUpdate() override { journal_->push_back("LateUpdate"); }
  void OnDestroy() override {
    journal_->push_back("OnDestroy");
    // Scene operations run after the deferred destroys, so a load requested here is still carried
    // out in the same frame.
    SceneManager::LoadScene("Next");
  }

 private:
  Routine Waits() {
    // Started in frame 1, the routine resumes in frame 2 between Update and LateUpdate, then waits
    // again until after Draw.
    co_await NextFrame();
    journal_->push_back("routine");
    co_await EndOfFrame();
    journal_->push_back("end of frame");
  }
  Journal* journal_;
};

class EngineTest : public ::testing::Test {
 protected:
  Journal journal;
  testing_support::EngineHarness harness;
};

TEST_F(EngineTest, AFrameRunsItsStagesInOrder) {
  harness.engine().Extension<Stages>().journal = &journal;
  harness.engine().MainThread().Post([this] { journal.push_back("queued"); });
  SceneManager::RegisterBuilder("Next", [this](Scene&) { journal.push_back("scene load"); });
  harness.scene().CreateObject("A").AddComponent<Stepper>(&journal);
  harness.Step(3);
  EXPECT_EQ(journal, (Journal{"PreFrame", "queued", "Start", "Update", "LateUpdate", "Draw",              // 1
                              "PreFrame", "Update", "routine", "LateUpdate", "Draw", "end of frame",  // 2
                              "PreFrame", "Update", "Draw", "OnDestroy", "scene load"}));            // 3
}

struct First : EngineExtension {
  Journal* journal = nullptr;
  ~First() override { journal->push_back("~First"); }
};
struct Second : EngineExtension {
  // Asking for First here puts it in the engine's list ahead of Second, which is added only after
  // its constructor returns. Teardown starts with the newest, so first is still alive in ~Second.
  explicit Second(Engine& engine) : first(engine.Extension<First>()) {}
  ~Second() override { first.journal->push_back("~Second"); }
  First& first;
};
class Watcher : public Component {
 public:
  explicit Watcher(Journal* journal) : journal_(journal) {}
  void OnDestroy() override { journal_->push_back("object"); }
  Journal* journal_;
};

TEST(EngineLifetime, ExtensionsAreMadeOnceAndDestroyedAfterEveryObjectNewestFirst) {
  Journal journal;
  {
    testing_support::EngineHarness harness;
    harness.engine().Extension<First>().journal = &journal;
    Second& second = harness.engine().Extension<Second>();
    EXPECT_EQ(&harness.engine().Extension<Second>(), &second);
    EXPECT_EQ(&second.first, &harness.engine().Extension<First>());
    harness.scene().CreateObject("A").AddComponent<Watcher>(&journal);
  }
  EXPECT_EQ(journal, (Journal{"object", "~Second", "~First"}));
  EXPECT_FALSE(Engine::Exists());
}

TEST(EngineLifetime, JobsPostedBeforeShutdownStillRun) {
  std::atomic<int> ran{0};
  {
    testing_support::EngineHarness harness;
    for (int i = 0; i < 8; ++i) {
      harness.engine().Workers().Post([&ran] {
        // The pause makes it likely that jobs are still waiting or running when the harness goes
        // out of scope.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++ran;
      });
    }
  }
  EXPECT_EQ(ran.load(), 8);
}

TEST_F(EngineTest, WorkersHandResultsBackThroughTheMainThreadQueue) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> onWorker{0};
  std::vector<int> delivered;
  bool deliveredOnMain = true;
  for (int i = 0; i < 20; ++i) {
    harness.engine().Workers().Post([&, i, mainThread] {
      if (std::this_thread::get_id() != mainThread) ++onWorker;
      // Workers may finish in any order, so delivered is checked by size alone. onWorker is raised
      // before this post, so 20 deliveries imply that its count is complete.
      harness.engine().MainThread().Post([&, i, mainThread] {
        deliveredOnMain = deliveredOnMain && std::this_thread::get_id() == mainThread;
        delivered.push_back(i);
      });
    });
  }
  EXPECT_TRUE(delivered.empty());
  ASSERT_TRUE(harness.RunUntil([&] { return delivered.size() == 20; }));
  EXPECT_EQ(onWorker.load(), 20);
  EXPECT_TRUE(deliveredOnMain);
}

TEST_F(EngineTest, ActionsPostedWhileDrainingWaitForTheNextFrame) {
  int runs = 0;
  harness.engine().MainThread().Post([&] {
    ++runs;
    harness.engine().MainThread().Post([&] { ++runs; });
  });
  harness.Step();
  EXPECT_EQ(runs, 1);
  harness.Step();
  EXPECT_EQ(runs, 2);
}

TEST_F(EngineTest, FrameTimesComeFromTheInjectedClock) {
  harness.Step(1, 0.25);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
  Time::SetTimeScale(2);
  harness.Step(1, 0.5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
  // 0.25 at scale 1 plus 0.5 at scale 2 gives 1.25 of game time, against 0.75 unscaled.
  EXPECT_FLOAT_EQ(Time::time(), 1.25f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
  harness.clock().Advance(3);
  // Read straight from the clock, so it moves without a frame: 0.25 + 0.5 + 3 = 3.75.
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 3.75);
}

TEST_F(EngineTest, AFrameNeverLastsZeroSeconds) {
  // The clock has not moved since the engine started, so the frame falls back to 1/60 of a second.
  harness.engine().RunFrame();
  EXPECT_GT(Time::deltaTime(), 0.f);
  harness.Step(1, 0);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.f);
}

TEST_F(EngineTest, AdvanceTimeStepsUntilThatMuchGameTimePassed) {
  Time::SetTimeScale(0.5f);
  harness.AdvanceTime(1);
  EXPECT_NEAR(Time::time(), 1.0, 1e-5);
  // A step of 1/60 s at half speed covers 1/120 s of game time, so one second takes 120 frames.
  EXPECT_EQ(Time::frameCount(), 120);
}

TEST_F(EngineTest, HarnessRestartKeepsTheFolders) {
  const auto data = harness.dataFolder();
  EXPECT_TRUE(std::filesystem::is_directory(data));
  harness.scene().CreateObject("Before");
  harness.Restart();
  EXPECT_EQ(harness.dataFolder(), data);
  EXPECT_EQ(harness.scene().rootCount(), 0);
  EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace engine
