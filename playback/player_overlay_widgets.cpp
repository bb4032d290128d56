/*
 * Implements a timed fade of a canvas group and a seek slider that resists outside moves while
 * held. Lerp prepares the shared fade state and starts Fade, which advances it once per frame. On
 * the slider, pointer down and up toggle canSeek, which SetSliderValue obeys.
 */
#include "playback/player_overlay_widgets.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void FadeButton::Lerp(float target, bool reset) {
  if (!sceneObject().activeInHierarchy()) return;
  if (!group) {
    auto* found = GetComponent<engine::CanvasGroup>();
    group = engine::Ref<engine::CanvasGroup>(found ? found : &sceneObject().AddComponent<engine::CanvasGroup>());
  }
  // The old routine must stop first, since two running fades would both advance elapsed.
  StopRoutine(showRoutine);
  IsDone = false;
  if (reset) CurrentAlpha = target == 0 ? 1.0f : 0.0f;
  elapsed = 0;
  TargetAlpha = target;
  showRoutine = StartRoutine(Fade());
}

engine::Routine FadeButton::Fade() {
  // Alpha is written before elapsed grows, so the last write can fall up to one frame short of the
  // target.
  while (elapsed <= MaxTime) {
    // A zero length still enters the loop, as 0 <= 0, and is replaced here before the division.
    if (MaxTime == 0) MaxTime = 0.2f;
    if (auto* g = group.Get()) g->alpha = CurrentAlpha + (TargetAlpha - CurrentAlpha) * elapsed / MaxTime;
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  IsDone = true;
}

void FadeButton::Fields(engine::FieldVisitor& v) {
  v.Field("group", group);
  v.Field("MaxTime", MaxTime);
}

namespace Kestrion::VideoPlayer {

void VideoSlider::Awake() {
  PlaybackSlider = engine::Ref<engine::Slider>(GetComponent<engine::Slider>());
  if (auto* slider = PlaybackSlider.Get()) slider->SetWholeNumbers(true);
  canSeek = true;
}

void VideoSlider::SetMax(int max) {
  if (auto* slider = PlaybackSlider.Get()) slider->SetMaxValue(static_cast<float>(max));
}

void VideoSlider::SetSliderValue(int value) {
  if (!canSeek) return;
  if (auto* slider = PlaybackSlider.Get()) slider->SetValue(static_cast<float>(value));
}

int VideoSlider::GetValue() const {
  const auto* slider = PlaybackSlider.Get();
  return slider ? static_cast<int>(std::lround(slider->value())) : 0;
}

void VideoSlider::OnPointerDown(engine::PointerEventData&) {
  // Set before the event, so listeners that call SetSliderValue are already ignored; on release
  // they take effect.
  canSeek = false;
  OnStartSeek.Invoke();
}

void VideoSlider::OnPointerUp(engine::PointerEventData&) {
  canSeek = true;
  OnEndSeek.Invoke();
}

void VideoSlider::Fields(engine::FieldVisitor& v) {
  v.Field("OnStartSeek", OnStartSeek);
  v.Field("OnEndSeek", OnEndSeek);
  v.Operation("SetMax", this, &VideoSlider::SetMax);
  v.Operation("SetSliderValue", this, &VideoSlider::SetSliderValue);
}

}  // namespace Kestrion::VideoPlayer
