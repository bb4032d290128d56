// Press-and-hold buttons that scroll a horizontal scroll view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll.h"

namespace KestrionCommons::Utils {

// Moves its scroll view by a fixed step every frame while one of its buttons is held.
class ScrollRectScript : public engine::Component {
 public:
  // Per frame, not per second: a held button scrolls faster at a higher frame rate.
  static constexpr float STEP = 0.01f;

  engine::Ref<engine::ScrollRect> scrollRect;
  bool mouseDown = false;
  bool buttonRight = false;
  bool buttonLeft = false;

  void ButtonRightIsPressed();
  void ButtonLeftIsPressed();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
};

// One of the two buttons: on pointer down it starts its script's scrolling in its direction.
class ScrollButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<ScrollRectScript> scrollRectScript;
  bool isRightButton = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KestrionCommons::Utils
