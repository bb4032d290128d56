/*
 * Runs tweens on a component inside an engine harness with fixed frame durations and compares the
 * recorded step values. A started routine runs at once up to its first wait, so the first value
 * arrives before the next frame step.
 */
#include "foundation/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "testing/engine_harness.h"

namespace {

using KRCommonLib::Tween;

struct Host : engine::Component {};

TEST(Tween, StepsByFrameTimeAndEndsOnExactlyOne) {
  testing_support::EngineHarness h;
  auto& host = h.scene().CreateObject("host").AddComponent<Host>();
  h.Step(1, 0.2);  // the frame duration the routine reads is the last frame's
  std::vector<float> seen;
  host.StartRoutine(Tween::Tweening(0.5f, [&](float t) { seen.push_back(t); }));
  // Elapsed time goes 0, 0.2, 0.4, 0.6; the last exceeds 0.5 and triggers the closing 1. The fifth
  // frame shows that nothing is called after that.
  h.Step(5, 0.2);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_FLOAT_EQ(seen[0], 0.0f);
  EXPECT_FLOAT_EQ(seen[1], 0.4f);
  EXPECT_FLOAT_EQ(seen[2], 0.8f);
  EXPECT_EQ(seen[3], 1.0f);
}

TEST(Tween, NonPositiveTimeGivesOneCallWithOne) {
  testing_support::EngineHarness h;
  auto& host = h.scene().CreateObject("host").AddComponent<Host>();
  std::vector<float> seen;
  host.StartRoutine(Tween::Tweening(0.0f, [&](float t) { seen.push_back(t); }));
  host.StartRoutine(Tween::Tweening(-1.0f, [&](float t) { seen.push_back(t); }));
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 1.0f}));
}

TEST(Tween, DefaultCurve) {
  EXPECT_FLOAT_EQ(Tween::DefaultTweenCurve(0.5f), 0.5f);
  // 0.2 * 0.2 * (3 - 0.4) is 0.104.
  EXPECT_NEAR(Tween::DefaultTweenCurve(0.2f), 0.104f, 1e-6);
  EXPECT_EQ(Tween::DefaultTweenCurve(0.0f), 0.0f);
  EXPECT_EQ(Tween::DefaultTweenCurve(1.0f), 1.0f);
  EXPECT_EQ(Tween::DefaultTweenCurve(2.0f), 1.0f);

  testing_support::EngineHarness h;
  auto& host = h.scene().CreateObject("host").AddComponent<Host>();
  h.Step(1, 0.25);
  std::vector<float> seen;
  host.StartRoutine(Tween::CurveTweening(1.0f, [&](float t) { seen.push_back(t); }));
  h.Step(4, 0.25);
  // One call at the start plus one for each of the four frames.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_FLOAT_EQ(seen[2], 0.5f);
  EXPECT_EQ(seen[4], 1.0f);
}

}  // namespace
