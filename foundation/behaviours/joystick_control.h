// The on-screen joystick: a knob dragged within a circle around its centre, read as an axis.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_system.h"

namespace KestrionCommons::Utils {

// The centre is where the knob sits once the device is first held landscape-left (the phone's VR and
// scenario views); until then it is (0, 0).
class JoystickControl : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::SceneObject> parent;
  engine::Ref<engine::SceneObject> joystickBG;
  engine::Ref<engine::SceneObject> joystick;  // the knob
  float radio = 30;                           // radius in screen units
  engine::Vector2 initPosition;
  engine::Vector2 initPositionLocal;
  engine::Vector2 Axis;
  bool landscapechanged = false;

  engine::Vector2 axis() const { return Axis; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void MoveKnob(engine::Vector2 pointer);
};

}  // namespace KestrionCommons::Utils
