/*
 * Runs both animated button components on one tile with a small animator controller built in code.
 * The controller supplies the trigger transitions that ShowButton relies on and the end event that
 * reports a finished press. Tests act through ShowButton or a simulated pointer, let frames pass
 * and read the animator's current state.
 */
#include <gtest/gtest.h>

#include "engine/data/type_registry.h"
#include "engine/world/animator_controller.h"
#include "playback/ui_kit/popup_types.h"
#include "playback/ui_kit/widget_animated_buttons.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

engine::AnimatorState State(const char* name) {
  engine::AnimatorState state;
  state.name = name;
  return state;
}

engine::AnimationClip Clip(const char* name, float length, std::vector<engine::AnimationEvent> events = {}) {
  engine::AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.events = std::move(events);
  return clip;
}

// Hidden and shown on the two triggers; a press that calls back at its end.
std::shared_ptr<engine::AnimatorController> ButtonController() {
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimationEvent end;
  // The event sits at 0.5, the full length of the press clip, and calls the behaviour by its
  // method name. That name must match the operation registered in AnimButtonBehaviour::Fields.
  end.time = 0.5f;
  end.functionName = "OnAnimationPlayFinished";
  c->clips = {Clip("hidden", 0.25f), Clip("shown", 0.25f), Clip("button_highlight", 0.25f), Clip("button_press", 0.5f, {end}),
              Clip("empty", 0.25f)};
  // These must equal the default showTrigger and exitTrigger of AnimatedButton, as the scene does
  // not set them.
  for (const char* trigger : {"Enter", "Exit"}) {
    engine::AnimatorParameter p;
    p.name = trigger;
    c->parameters.push_back(p);
  }
  engine::AnimatorLayer layer;
  layer.defaultState = "shown";
  // The highlight, press and empty states have no transitions; they are entered only when the
  // behaviour plays them by name.
  for (const char* name : {"hidden", "shown", "button_highlight", "button_press", "empty"}) layer.states.push_back(State(name));
  for (auto [to, trigger] : {std::pair{"shown", "Enter"}, std::pair{"hidden", "Exit"}}) {
    engine::AnimatorTransition t;
    t.to = to;
    t.conditions.push_back({trigger, "If", 0});
    // Otherwise a transition open to every state could also restart the state it leads to.
    t.canTransitionToSelf = false;
    layer.anyStateTransitions.push_back(t);
  }
  c->layers = {layer};
  return c;
}

class AnimatedButtons : public ::testing::Test {
 protected:
  // The popup types are registered first because the scene text names the button components by
  // string. EXPECT_TRUE is used since the ASSERT macros return from the function, which a
  // constructor does not allow.
  AnimatedButtons() : ui_(harness_, {1000, 1000}) {
    RegisterPopupTypes(engine::TypeRegistry::Current());
    EXPECT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [{"name": "Tile", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
          {"type": "Image"}, {"type": "Button"}, {"type": "Animator"}, {"type": "AnimatedButton"},
          {"type": "AnimButtonBehaviour", "fields": {"sceneReferences": {"buttonAnimator": "Canvas/Tile"}}}]}]}]})"));
    animator_ = ui_.Find<engine::Animator>("Canvas/Tile");
    // Assigned before the first frame, so the tile starts in the default state, "shown".
    animator_->SetRuntimeAnimatorController(ButtonController());
    ui_.Frame();
  }
  // Inside the fixture this name hides the free function State that builds the controller's
  // states.
  std::string State() const { return animator_->GetCurrentAnimatorStateInfo(0).name; }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
  engine::Animator* animator_ = nullptr;
};

// Hides first because the tile starts out shown; each call then has to cause a real transition.
TEST_F(AnimatedButtons, ShowingAndHidingSetsInteractableAndTheTrigger) {
  auto& button = *ui_.Find<AnimatedButton>("Canvas/Tile");
  button.ShowButton(false);
  ui_.Frame(2);
  EXPECT_FALSE(button.GetButton()->interactable());
  EXPECT_EQ(State(), "hidden");
  button.ShowButton(true);
  ui_.Frame(2);
  EXPECT_TRUE(button.GetButton()->interactable());
  EXPECT_EQ(State(), "shown");
}

// Follows one tap through its states: highlight on press, the press animation on release, and
// empty once that has ended.
TEST_F(AnimatedButtons, ATapIsReportedOnlyWhenThePressAnimationHasEnded) {
  auto& behaviour = *ui_.Find<AnimButtonBehaviour>("Canvas/Tile");
  EXPECT_EQ(behaviour.thisButton.Get(), ui_.Find<engine::Button>("Canvas/Tile"));
  std::vector<AnimButtonBehaviour*> finished;
  behaviour.AnimationFinished.AddListener([&](AnimButtonBehaviour* b) { finished.push_back(b); });
  ui_.input().MovePointer(ui_.CenterOf("Canvas/Tile"));
  ui_.input().PressPointer();
  ui_.Frame();
  EXPECT_EQ(State(), "button_highlight");
  ui_.input().ReleasePointer();
  ui_.Frame();
  EXPECT_EQ(State(), "button_press");
  EXPECT_TRUE(finished.empty()) << "the tap waits for its animation";
  // 0.6 seconds goes past the event at 0.5, so the press is reported exactly once, with the
  // behaviour itself as the argument.
  harness_.AdvanceTime(0.6);
  EXPECT_EQ(finished, std::vector<AnimButtonBehaviour*>{&behaviour});
  EXPECT_EQ(State(), "empty");
}

}  // namespace
