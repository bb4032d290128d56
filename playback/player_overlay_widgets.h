#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "foundation/custom_event.h"

// Fades the group of its object in or out. A fade without reset starts from the last reset value.
class FadeButton : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> group;
  float CurrentAlpha = 0;
  float TargetAlpha = 1;
  engine::RoutineHandle showRoutine;
  float elapsed = 0;
  float MaxTime = 0.3f;
  bool IsDone = false;

  void Lerp(float target, bool reset);
  void SetMaxTime(float v) { MaxTime = v; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Fade();
};

namespace Kestrion::VideoPlayer {

// The seek slider: whole numbers, and no outside moves while the user holds it.
class VideoSlider : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IEndDragHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
 public:
  bool canSeek = true;
  engine::Ref<engine::Slider> PlaybackSlider;
  CustomEvent<> OnStartSeek;
  CustomEvent<> OnEndSeek;

  void SetMax(int max);
  void SetSliderValue(int value);
  int GetValue() const;

  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override {}
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace Kestrion::VideoPlayer
