#include "playback/ui_kit/widget_animated_buttons.h"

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

void AnimButtonBehaviour::PlayFromStart(const char* state) {
  if (sceneReferences.buttonAnimator) sceneReferences.buttonAnimator->Play(state, 0, 0);
}

void AnimButtonBehaviour::OnPointerDown(engine::PointerEventData&) { PlayFromStart("button_highlight"); }

// Without an animator there is no press animation to wait for: the tap is reported at once.
void AnimButtonBehaviour::OnPointerClick(engine::PointerEventData&) {
  if (sceneReferences.buttonAnimator) {
    PlayFromStart("button_press");
  } else {
    OnAnimationPlayFinished();
  }
}

void AnimButtonBehaviour::OnAnimationPlayFinished() {
  PlayFromStart("empty");
  AnimationFinished.Invoke(this);
}

void AnimButtonBehaviour::Fields(engine::FieldVisitor& v) {
  v.Field("sceneReferences", sceneReferences);
  v.Field("AnimationFinished", AnimationFinished);
  v.Operation("OnAnimationPlayFinished", this, &AnimButtonBehaviour::OnAnimationPlayFinished);
}
