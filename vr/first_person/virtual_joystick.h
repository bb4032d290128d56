// An on-screen joystick: a drag from where it was pressed gives a move axis.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_system.h"

namespace KestrionCommons::Vr::FirstPerson {

// A drag of `radius` pixels or more is a full axis; the axis is zero when not held.
class VirtualJoystick : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
 public:
  float radius = 60;

  engine::Vector2 axis() const { return axis_; }
  bool pressed() const { return pressed_; }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void Fields(engine::FieldVisitor& v) override { v.Field("radius", radius); }

 protected:
  void OnDisable() override;

 private:
  engine::Vector2 origin_;
  engine::Vector2 axis_;
  bool pressed_ = false;
};

}  // namespace KestrionCommons::Vr::FirstPerson
