// The slider widget.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

// The way the value grows. The first two move along x and the others along y; RightToLeft and
// TopToBottom count from the far end of the axis, where the anchor is 1.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between limits set by pressing and dragging along its track (the handle's or fill's parent).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  // Stretched between the track's starting end and the value; may be empty.
  Ref<RectTransform> fillRect;
  // Placed at the value; its parent is the track, and without it the fill's parent is used.
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  UiEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }
  float normalizedValue() const;
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // Takes a fraction of the range: 0.25 in 0..8 sets 2.
  void SetNormalizedValue(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  // Lets small pointer movements already drag the control.
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  float ClampValue(float v) const;
  // The shared path of both setters; `notify` decides whether listeners hear of a change.
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  // An index into a Vector2: 0 for x, 1 for y.
  int axis() const { return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom; }

  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  // From the handle's centre to the pointer at the press, in screen units; zero when the track was
  // pressed.
  Vector2 offset_;
};

// A scroll view's bar: a value 0..1 and a handle `size` long, dragged along its track.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  float size() const { return size_; }
  int numberOfSteps() const { return steps_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // Held to 0..1; redraws the handle but leaves the value and its listeners alone.
  void SetSize(float v);
  void SetNumberOfSteps(int steps);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  int axis() const { return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom; }

  // The size is a fraction of the track's length, not a length in units.
  float value_ = 0, size_ = 0.2f;
  // Snapping starts at 2 steps; 0 and 1 both mean a continuous value.
  int steps_ = 0;
  Vector2 offset_;
};

}  // namespace engine
