#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

struct StepStage : EngineExtension {
  Journal* journal = nullptr;
  void FixedStep() override { journal->push_back("FixedStep"); }
};

class FixedCounter : public Component {
 public:
  explicit FixedCounter(Journal* journal) : journal_(journal) {}
  int steps = 0;
  float seenDelta = 0;

 protected:
  void Start() override { journal_->push_back("Start"); }
  void FixedUpdate() override {
    ++steps;
    seenDelta = Time::deltaTime();
    journal_->push_back("FixedUpdate");
  }
  void Update() override { journal_->push_back("Update"); }

 private:
  Journal* journal_;
};

class FixedStepTest : public ::testing::Test {
 protected:
  FixedCounter& AddCounter() { return harness.scene().CreateObject("fixed").AddComponent<FixedCounter>(&journal); }
  Journal journal;
  testing_support::EngineHarness harness;
};

TEST_F(FixedStepTest, StepsFollowGameTimeAtTheFixedRate) {
  FixedCounter& counter = AddCounter();
  harness.AdvanceTime(1.0);
  EXPECT_EQ(counter.steps, 50);
  EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
  EXPECT_NEAR(Time::fixedTime(), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);  // outside the steps, the frame's duration again

  Time::SetFixedDeltaTime(0.1f);
  harness.AdvanceTime(1.0);
  EXPECT_EQ(counter.steps, 60);
  Time::SetFixedDeltaTime(-1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.1f);
}

TEST_F(FixedStepTest, StepsComeAfterStartAndBeforeUpdateThenTheExtensions) {
  harness.engine().Extension<StepStage>().journal = &journal;
  AddCounter();
  harness.Step(1, 0.05);  // two and a half steps: two now, the half carried over
  EXPECT_EQ(journal, (Journal{"Start", "FixedUpdate", "FixedStep", "FixedUpdate", "FixedStep", "Update"}));
  journal.clear();
  harness.Step(1, 0.01);
  EXPECT_EQ(journal, (Journal{"FixedUpdate", "FixedStep", "Update"}));
}

TEST_F(FixedStepTest, PausedDisabledAndInactiveComponentsGetNoSteps) {
  FixedCounter& counter = AddCounter();
  harness.Step();
  const int before = counter.steps;

  Time::SetTimeScale(0);
  harness.Step(10, 0.1);
  EXPECT_EQ(counter.steps, before);
  Time::SetTimeScale(1);

  counter.SetEnabled(false);
  harness.Step(1, 0.1);
  EXPECT_EQ(counter.steps, before);
  counter.SetEnabled(true);
  counter.sceneObject().SetActive(false);
  harness.Step(1, 0.1);
  EXPECT_EQ(counter.steps, before);
  counter.sceneObject().SetActive(true);
  harness.Step(1, 0.1);
  EXPECT_EQ(counter.steps, before + 5);
}

TEST_F(FixedStepTest, AStalledFrameCatchesUpAThirdOfASecondAtMost) {
  FixedCounter& counter = AddCounter();
  harness.Step(1, 10.0);
  EXPECT_EQ(counter.steps, 16);
}

}  // namespace
}  // namespace engine
