/*
 * Connects buttons to their animators: ShowButton pairs the interactable state with a trigger,
 * while pointer events play named states directly. The end of a press comes back from the
 * animation itself, and only then are listeners told.
 */
#include "playback/ui_kit/widget_animated_buttons.h"

// Button and animator are handled independently, so an object with just one of them still works.
void AnimatedButton::ShowButton(bool show) {
  if (engine::Button* button = GetButton()) button->SetInteractable(show);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(show ? showTrigger : exitTrigger);
}

void AnimatedButton::Fields(engine::FieldVisitor& v) {
  v.Field("showTrigger", showTrigger);
  v.Field("exitTrigger", exitTrigger);
  v.Operation("ShowButton", this, &AnimatedButton::ShowButton);
}

void AnimButtonBehaviour::Awake() { thisButton = engine::Ref<engine::Button>(GetComponent<engine::Button>()); }

// Does nothing without an animator.
void AnimButtonBehaviour::PlayFromStart(const char* state) {
  if (sceneReferences.buttonAnimator) sceneReferences.buttonAnimator->Play(state, 0, 0);
}

void AnimButtonBehaviour::OnPointerDown(engine::PointerEventData&) { PlayFromStart("button_highlight"); }

void AnimButtonBehaviour::OnPointerClick(engine::PointerEventData&) { PlayFromStart("button_press"); }

// The empty state is started before the listeners run, so an animation that a listener starts is
// not replaced by it.
void AnimButtonBehaviour::OnAnimationPlayFinished() {
  PlayFromStart("empty");
  AnimationFinished.Invoke(this);
}

void AnimButtonBehaviour::Fields(engine::FieldVisitor& v) {
  v.Field("sceneReferences", sceneReferences);
  v.Field("AnimationFinished", AnimationFinished);
  v.Operation("OnAnimationPlayFinished", this, &AnimButtonBehaviour::OnAnimationPlayFinished);
}
