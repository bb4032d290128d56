/*
 * Checks the fade and the seek slider frame by frame on a simulated clock. The fade tests call
 * Lerp directly and compare the group's alpha at the start, midway and after the end. The slider
 * test loads a canvas from scene text and sends real touches through the UI driver, so it also
 * covers the registered type names.
 */
#include "playback/player_overlay_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "playback/player_overlay_types.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

TEST(FadeButtonTest, AResetFadeRunsFromTheOppositeEndAndMayStopAStepShortOfItsTarget) {
  struct Case {
    float target;
    float from;
  };
  for (const auto& c : {Case{0, 1}, Case{1, 0}}) {
    testing_support::EngineHarness harness;
    auto& object = harness.scene().CreateObject("Fade");
    auto& fade = object.AddComponent<FadeButton>();
    fade.Lerp(c.target, true);
    auto* group = object.GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "the group is added when missing";
    // Holds without a frame having passed, because the routine writes its first alpha as soon as
    // it is started.
    EXPECT_EQ(group->alpha, c.from);
    EXPECT_FALSE(fade.IsDone);
    // Half of the default 0.3 s, so alpha is near 0.5 in both directions; 0.2 s more goes past the
    // end.
    harness.AdvanceTime(0.15);
    EXPECT_NEAR(group->alpha, 0.5f, 0.1f) << c.target;
    harness.AdvanceTime(0.2);
    EXPECT_TRUE(fade.IsDone);
    const float stepShort = 1.0f / 18;  // one frame of a 0.3 s fade at 60 frames a second
    EXPECT_NEAR(group->alpha, c.target, stepShort + 1e-4f) << c.target;
    EXPECT_EQ(fade.CurrentAlpha, c.from) << "a fade does not move its start";
  }
}

TEST(FadeButtonTest, AFadeWithoutResetStartsFromTheLastResetValueAndAnInactiveObjectIgnoresIt) {
  testing_support::EngineHarness harness;
  auto& object = harness.scene().CreateObject("Fade");
  auto& fade = object.AddComponent<FadeButton>();
  fade.Lerp(0, true);
  harness.AdvanceTime(0.1);
  fade.Lerp(0.5f, false);  // from 1 again, not from where the fade was
  EXPECT_EQ(object.GetComponent<engine::CanvasGroup>()->alpha, 1);
  harness.AdvanceTime(0.4);
  // This fade covers only 0.5, so one frame short is 0.5 / 18, about 0.028, which fits the
  // tolerance of 0.03.
  EXPECT_NEAR(object.GetComponent<engine::CanvasGroup>()->alpha, 0.5f, 0.03f);

  object.SetActive(false);
  fade.Lerp(1, true);
  // IsDone is still true from the finished fade: Lerp leaves before it touches any state when the
  // object is inactive.
  EXPECT_TRUE(fade.IsDone) << "nothing started";
  EXPECT_EQ(fade.TargetAlpha, 0.5f);
}

TEST(VideoSliderTest, OutsideMovesAreIgnoredWhileTheUserHoldsTheSlider) {
  testing_support::EngineHarness harness;
  testing_support::UiDriver ui(harness, {1000, 1000});
  // The names must be known before the scene text below is loaded.
  RegisterPlayerOverlayTypes(engine::TypeRegistry::Current());
  ASSERT_TRUE(ui.LoadSceneText(R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Seek", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [800, 40]}},
       {"type": "Image"}, {"type": "Slider"}, {"type": "VideoSlider"}]}]}]})"));
  auto* seek = ui.Find<Kestrion::VideoPlayer::VideoSlider>("Canvas/Seek");
  ASSERT_NE(seek, nullptr);
  std::vector<std::string> events;
  seek->OnStartSeek.AddListener([&] { events.push_back("start"); });
  seek->OnEndSeek.AddListener([&] { events.push_back("end"); });
  seek->SetMax(100);
  seek->SetSliderValue(10);
  EXPECT_EQ(seek->GetValue(), 10);

  ui.input().BeginTouch(1, ui.CenterOf("Canvas/Seek"));
  ui.Frame();
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  // Read after the touch instead of assumed to be 10, since the touch itself may move the slider.
  const int held = seek->GetValue();
  seek->SetSliderValue(90);
  EXPECT_EQ(seek->GetValue(), held) << "ignored while held";
  ui.input().EndTouch(1);
  ui.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  seek->SetSliderValue(90);
  EXPECT_EQ(seek->GetValue(), 90);
  EXPECT_TRUE(seek->PlaybackSlider->wholeNumbers());
}

}  // namespace
