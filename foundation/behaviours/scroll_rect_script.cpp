/*
 * Turns a button press into steady scrolling: the press sets mouseDown and a direction flag, and
 * Update moves the view each frame until the release. ScrollButton reports just the press; the
 * release is read from the global input, so letting go away from the button also stops the
 * scrolling.
 */
#include "foundation/behaviours/scroll_rect_script.h"

#include "engine/input/input.h"

namespace KestrionCommons::Utils {

void ScrollRectScript::Start() { scrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>()); }

void ScrollRectScript::ButtonRightIsPressed() {
  mouseDown = true;
  buttonRight = true;
}

void ScrollRectScript::ButtonLeftIsPressed() {
  mouseDown = true;
  buttonLeft = true;
}

void ScrollRectScript::Update() {
  if (!mouseDown) return;
  if (engine::Input::GetMouseButtonUp(0)) {
    mouseDown = false;
    if (buttonRight) {
      buttonRight = false;
    } else if (buttonLeft) {
      buttonLeft = false;
    }
    // The frame of the release does not scroll any more.
    return;
  }
  if (!scrollRect) return;
  if (buttonRight) {
    // A normalized position spans 0 to 1, so a STEP of 0.01 crosses the whole view in about 100
    // frames.
    scrollRect->SetHorizontalNormalizedPosition(scrollRect->horizontalNormalizedPosition() + STEP);
  } else if (buttonLeft) {
    scrollRect->SetHorizontalNormalizedPosition(scrollRect->horizontalNormalizedPosition() - STEP);
  }
}

void ScrollRectScript::Fields(engine::FieldVisitor& v) {
  v.Field("scrollRect", scrollRect);
  v.Operation("ButtonRightIsPressed", this, &ScrollRectScript::ButtonRightIsPressed);
  v.Operation("ButtonLeftIsPressed", this, &ScrollRectScript::ButtonLeftIsPressed);
}

void ScrollButton::OnPointerDown(engine::PointerEventData&) {
  if (!scrollRectScript) return;
  if (isRightButton) {
    scrollRectScript->ButtonRightIsPressed();
  } else {
    scrollRectScript->ButtonLeftIsPressed();
  }
}

void ScrollButton::Fields(engine::FieldVisitor& v) {
  v.Field("scrollRectScript", scrollRectScript);
  v.Field("isRightButton", isRightButton);
}

}  // namespace KestrionCommons::Utils
