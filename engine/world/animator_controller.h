// Animator controllers: the clips, parameters, states and transitions an animator plays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/assets_kinds.h"
#include "engine/data/fields.h"
#include "engine/world/animation_clip.h"

namespace engine {

// A value that transitions test. `type` is "Float", "Int", "Bool" or "Trigger" (a bool that a transition
// using it clears).
struct AnimatorParameter {
  std::string name;
  std::string type = "Trigger";
  float defaultFloat = 0;
  std::int32_t defaultInt = 0;
  bool defaultBool = false;

  void Fields(FieldVisitor& v);
};

// `mode`: "If" (a bool or trigger is set), "IfNot", "Greater", "Less", "Equals", "NotEqual" (numbers
// against `threshold`).
struct AnimatorCondition {
  std::string parameter;
  std::string mode = "If";
  float threshold = 0;

  void Fields(FieldVisitor& v);
};

// A move to the state `to` when every condition holds and, with `hasExitTime`, once the state's
// normalised time reaches `exitTime` (on each pass of a looping state). The new state starts at `offset`
// (normalised) and fades in over `duration` seconds.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  float offset = 0;
  bool canTransitionToSelf = true;  // for transitions from any state

  void Fields(FieldVisitor& v);
};

// A state plays the controller's clip named `clip` (or, when empty, the clip named like the state, if any;
// a state without a clip lasts one second) at `speed`.
struct AnimatorState {
  std::string name;
  std::string clip;
  float speed = 1;
  std::vector<AnimatorTransition> transitions;

  void Fields(FieldVisitor& v);
};

// One state machine; it starts in `defaultState` (the first state when empty). Transitions from any
// state are tested before those of the current state.
struct AnimatorLayer {
  std::string name = "Base Layer";
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;

  void Fields(FieldVisitor& v);
};

// The asset `{"type": "AnimatorController", "fields": {"clips": [...], "parameters": [...], "layers": [...]}}`.
// An animator keeps pointers into it: change it only before animators use it.
class AnimatorController : public SettingsAsset {
 public:
  std::vector<AnimationClip> clips;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // The clips in their order.
  const std::vector<AnimationClip>& animationClips() const { return clips; }
  const AnimationClip* FindClip(std::string_view name) const;
  // The clip a state plays, or null.
  const AnimationClip* ClipOf(const AnimatorState& state) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;

  void Fields(FieldVisitor& v) override;
  bool Check(std::string& error) const override;
};

}  // namespace engine
