// Scroll views and scroll bars.
#pragma once

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/event.h"
#include "engine/ui/slider.h"

namespace engine {

// A view over a larger content that the pointer drags (or the wheel scrolls) inside a viewport; its
// normalized position runs from 0 (left, bottom) to 1 (right, top). An elastic view stretches past its
// edges while dragged and eases back within `elasticity` seconds; with inertia a released view coasts
// on, slowing by `decelerationRate` per second.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own rectangle when empty
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  UiEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity_ = {}; }
  Vector2 velocity() const { return velocity_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void Fields(FieldVisitor& v) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void SetAxis(int axis, float value);
  // How far the content's edges stand out of bounds (in the viewport's units); zero when inside.
  Vector2 Overshoot(Vector2 contentPosition) const;
  void MoveContent(Vector2 position);
  void SyncScrollbars();
  float CanvasScale() const;

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 lastPosition_;
  Vector2 velocity_;
  bool listening_ = false;
};

}  // namespace engine
