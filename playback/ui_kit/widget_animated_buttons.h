#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/world/animator.h"
#include "foundation/custom_event.h"

// Buttons whose look is an animation: one shown and hidden through animator triggers, one that plays a
// highlight on press and a press animation on click and reports when that animation has ended.

class AnimatedButton : public engine::Component {
 public:
  std::string showTrigger = "Enter";
  std::string exitTrigger = "Exit";

  // Interactable exactly when shown; the animator hears the matching trigger.
  void ShowButton(bool show);
  engine::Button* GetButton() const { return GetComponent<engine::Button>(); }

  void Fields(engine::FieldVisitor& v) override;
};

class AnimButtonBehaviour : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
 public:
  struct SceneReferences {
    engine::Ref<engine::Animator> buttonAnimator;
    void Fields(engine::FieldVisitor& v) { v.Field("buttonAnimator", buttonAnimator); }
  };

  SceneReferences sceneReferences;
  CustomEvent<AnimButtonBehaviour*> AnimationFinished;
  engine::Ref<engine::Button> thisButton;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Called by the press animation's event at its end.
  void OnAnimationPlayFinished();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void PlayFromStart(const char* state);
};
