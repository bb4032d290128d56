/*
 * Keeps a slider's or scroll bar's value in range, places its parts through their anchors and
 * turns pointer positions back into values. In both controls a new value goes through Set, which
 * limits it, returns early when nothing changed, then stores, redraws and notifies in that order.
 * Dragging runs the other way: the pointer's place along the track becomes a fraction, flipped for
 * reversed directions, and ends up in Set. The start of a press or drag records the grab offset
 * that later drags subtract.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

namespace {

// The screen rectangle of the track a handle or fill moves along: its parent's.
bool TrackRect(const RectTransform* part, Rect& out) {
  // Returns false and leaves `out` untouched when there is no part or it has no parent, so callers
  // must test the result.
  if (!part) return false;
  const Transform* parent = part->transform().parent();
  if (!parent) return false;
  out = ComputeSpaceOf(parent->sceneObject()).Screen();
  return true;
}

}  // namespace

float Slider::ClampValue(float v) const {
  v = std::clamp(v, minValue_, maxValue_);
  // Rounds to the nearest whole number, halves away from zero: 3.6 in 0..10 becomes 4.
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below.
  if (minValue_ == maxValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * v); }

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value still fits, but its fraction has moved with the limit: 5 in
  // 0..10 is 0.5, in 0..20 it is 0.25. The redraw is therefore needed here too.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  float clamped = ClampValue(v);
  // An unchanged value raises no event, which also stops a listener that sets the same value again
  // from looping.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  int a = axis();
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // Reversed, the fill grows from the far end: at 0.25 it spans 0.75 to 1 and the handle sits at
    // 0.75. Anchors on the other axis stay as they are.
    if (reversed()) {
      lo[a] = 1 - n;
      hi[a] = 1;
    } else {
      lo[a] = 0;
      hi[a] = n;
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = hi[a] = reversed() ? 1 - n : n;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  Rect track;
  // The handle's track is preferred; the fill's serves a slider without a handle.
  if (!TrackRect(handleRect.Get() ? handleRect.Get() : fillRect.Get(), track)) return;
  int a = axis();
  float size = track.size()[a];
  if (size <= 0) return;
  // A track from 100 with size 200 and a pointer at 150 with no offset gives 50 / 200 = 0.25;
  // pointers past the ends are held at 0 or 1.
  float n = std::clamp((e.position[a] - offset_[a] - track.min()[a]) / size, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  Selectable::OnPointerDown(e);
  // Cleared on each press, so a press on the bare track jumps to the pointer without an offset
  // left from an earlier grab.
  offset_ = {};
  if (RectTransform* handle = handleRect.Get(); handle && handle->ContainsScreenPoint(e.position)) {
    offset_ = e.position - handle->GetScreenRect().center();  // grabbing the handle keeps it under the pointer
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(e);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Limits the stored value directly, so enabling raises no change event.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("fillRect", fillRect);
  v.Field("handleRect", handleRect);
  v.Field("direction", direction);
  v.Field("minValue", minValue_);
  v.Field("maxValue", maxValue_);
  v.Field("wholeNumbers", wholeNumbers_);
  v.Field("value", value_);
  v.Field("onValueChanged", onValueChanged);
  v.Operation("SetValue", this, &Slider::SetValue);
}

void Scrollbar::Set(float v, bool notify) {
  float clamped = std::clamp(v, 0.0f, 1.0f);
  // Snaps to evenly spaced stops: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5. One step
  // or fewer leaves the value continuous and avoids dividing by zero.
  if (steps_ > 1) clamped = std::round(clamped * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float v) {
  size_ = std::clamp(v, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  steps_ = steps;
  // Snaps the current value to the new stops and notifies if that moves it.
  Set(value_, true);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  int a = axis();
  // The handle travels only the part of the track it does not cover: value 0.5 with size 0.2 spans
  // 0.4 to 0.6. Reversed, value 0.25 gives 0.2, then 1 - 0.2 - 0.2 = 0.6.
  float lo = value_ * (1 - size_);
  if (reversed()) lo = 1 - lo - size_;
  Vector2 min = handle->anchorMin(), max = handle->anchorMax();
  min[a] = lo;
  max[a] = lo + size_;
  handle->SetAnchorMin(min);
  handle->SetAnchorMax(max);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  offset_ = {};
  if (RectTransform* handle = handleRect.Get(); handle && handle->ContainsScreenPoint(e.pressPosition)) {
    // Measured from where the press began, since the pointer may have moved before the drag
    // started.
    offset_ = e.pressPosition - handle->GetScreenRect().center();
  }
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  Rect track;
  if (!TrackRect(handleRect.Get(), track)) return;
  int a = axis();
  float room = track.size()[a] * (1 - size_);
  // A handle that fills the track has nowhere to go, and dividing by `room` would fail.
  if (room <= 0) return;
  // Finds the handle's near edge from its centre: on a track of 100 from 0 with size 0.2, a
  // pointer at 50 gives 40, and 40 of 80 free units is 0.5.
  float handleStart = e.position[a] - offset_[a] - track.size()[a] * size_ / 2 - track.min()[a];
  float n = std::clamp(handleStart / room, 0.0f, 1.0f);
  SetValue(reversed() ? 1 - n : n);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("handleRect", handleRect);
  v.Field("direction", direction);
  v.Field("value", value_);
  v.Field("size", size_);
  v.Field("numberOfSteps", steps_);
  v.Field("onValueChanged", onValueChanged);
  v.Operation("SetValue", this, &Scrollbar::SetValue);
}

}  // namespace engine
