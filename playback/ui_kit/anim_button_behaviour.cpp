/*
 * Drives the button's visual state from pointer events: the base class handles each event first,
 * then IsInteractable() decides whether any effect follows.
 */
#include "playback/ui_kit/anim_button_behaviour.h"

#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"

void AnimButtonBehaviour::OnPointerDown(engine::PointerEventData& e) {
  engine::Button::OnPointerDown(e);
  if (IsInteractable()) Play("button_highlight");
}

void AnimButtonBehaviour::OnPointerClick(engine::PointerEventData& e) {
  engine::Button::OnPointerClick(e);
  if (!IsInteractable()) return;
  // Ends a run still waiting from an earlier click, so runs do not overlap and a quick double
  // click raises AnimationFinished once.
  StopRoutine(press_);
  press_ = StartRoutine(PressAnimation());
}

engine::Routine AnimButtonBehaviour::PressAnimation() {
  Play("button_press");
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect) rect->SetLocalScale({0.95f, 0.95f});
  co_await engine::Seconds(pressSeconds);
  if (rect) rect->SetLocalScale({1, 1});
  Play("empty");
  AnimationFinished.Invoke(this);
}

void AnimButtonBehaviour::OnDisable() {
  engine::Button::OnDisable();
  // Undoes the 0.95 scale when the press was cut short.
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetLocalScale({1, 1});
  Play("empty");
}

void AnimButtonBehaviour::Fields(engine::FieldVisitor& v) {
  engine::Button::Fields(v);
  v.Field("pressSeconds", pressSeconds);
}
