// The overlays' fade: out when left alone, in on a touch, held, then out again.
#include "phone/player/player_overlays.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "testing/engine_harness.h"

namespace {

using OrvoMobilePlayer::UI::UIMobilePlayerCanvas;

struct Overlay {
  engine::CanvasGroup* group;
  UIMobilePlayerCanvas* canvas;

  explicit Overlay(testing_support::EngineHarness& harness) {
    auto& object = harness.scene().CreateObject("Overlay");
    // The object stays inactive until canvasGroup is set: AlphaControl, started by OnEnable, ends
    // for good when it finds no group.
    object.SetActive(false);
    group = &object.AddComponent<engine::CanvasGroup>();
    canvas = &object.AddComponent<UIMobilePlayerCanvas>();
    canvas->canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    object.SetActive(true);
  }
};

TEST(PlayerOverlayFade, AnUntouchedOverlayFadesOutAndATouchBringsItBackForItsHold) {
  testing_support::EngineHarness harness;
  Overlay overlay(harness);
  harness.Step();
  // Seconds after the previous row, and the opacity then (within a frame's step of 1/30).
  const struct {
    const char* when;
    double after;
    bool touch;
    float alpha;
  } timeline[] = {
      {"halfway out", 0.25, false, 0.5f},  {"faded", 0.3, false, 0},       {"still faded", 2, false, 0},
      {"halfway in", 0.25, true, 0.5f},    {"shown", 0.3, false, 1},       {"held", 3, false, 1},
      {"held despite a touch", 0.5, true, 1}, {"halfway out again", 0.73, false, 0.5f}, {"faded again", 0.3, false, 0},
  };
  // Times add up from the first touch: "halfway out again" falls at 0.25 + 0.3 + 3 + 0.5 + 0.73 =
  // 4.78 s. Fade-in and hold end near 4.5 s, so about half of the 0.5 s fade-out is done; the
  // touch during the hold did not push it back.
  for (const auto& row : timeline) {
    if (row.touch) overlay.canvas->OnCanvasGazed();
    harness.AdvanceTime(row.after);
    EXPECT_NEAR(overlay.group->alpha, row.alpha, 0.07f) << row.when;
  }
}

TEST(PlayerOverlayFade, ADisabledOverlayStopsFadingAndStartsAgainWhenShown) {
  testing_support::EngineHarness harness;
  Overlay overlay(harness);
  harness.AdvanceTime(0.1);
  overlay.canvas->sceneObject().SetActive(false);
  EXPECT_FALSE(overlay.canvas->alphaRoutine.IsRunning());
  const float stopped = overlay.group->alpha;
  harness.AdvanceTime(1);
  EXPECT_EQ(overlay.group->alpha, stopped);
  // Set back to full because the new routine fades from the opacity it finds: from the 0.8 or so
  // left after 0.1 s it would reach about 0.4 and miss the expected 0.5.
  overlay.group->alpha = 1;
  overlay.canvas->sceneObject().SetActive(true);
  EXPECT_TRUE(overlay.canvas->alphaRoutine.IsRunning());
  harness.AdvanceTime(0.25);
  EXPECT_NEAR(overlay.group->alpha, 0.5f, 0.07f);
}

}  // namespace
