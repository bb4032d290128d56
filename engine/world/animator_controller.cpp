/*
 * Names the controller's data for a FieldVisitor, finds clips and parameters by name, and checks
 * that the parts fit together. Transitions, conditions and states refer to each other by name
 * only, so Check follows these names and reports the first that leads nowhere. The animator relies
 * on this when it looks up a transition's target. The lookups return pointers into the
 * controller's own vectors, so changing those vectors can leave the pointers dangling.
 */
#include "engine/world/animator_controller.h"

#include <algorithm>
#include <array>

namespace engine {

// These strings are the keys used in the asset data, here and in the other Fields methods, so
// renaming one changes what existing assets must contain.
void AnimatorParameter::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("type", type);
  v.Field("defaultFloat", defaultFloat);
  v.Field("defaultInt", defaultInt);
  v.Field("defaultBool", defaultBool);
}

void AnimatorCondition::Fields(FieldVisitor& v) {
  v.Field("parameter", parameter);
  v.Field("mode", mode);
  v.Field("threshold", threshold);
}

void AnimatorTransition::Fields(FieldVisitor& v) {
  v.Field("to", to);
  v.Field("conditions", conditions);
  v.Field("hasExitTime", hasExitTime);
  v.Field("exitTime", exitTime);
  v.Field("duration", duration);
  v.Field("offset", offset);
  v.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("clip", clip);
  v.Field("speed", speed);
  v.Field("transitions", transitions);
}

void AnimatorLayer::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("defaultState", defaultState);
  v.Field("states", states);
  v.Field("anyStateTransitions", anyStateTransitions);
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  auto it = std::find_if(clips.begin(), clips.end(), [name](const AnimationClip& c) { return c.name == name; });
  return it == clips.end() ? nullptr : &*it;
}

const AnimationClip* AnimatorController::ClipOf(const AnimatorState& state) const {
  // A state without a clip name falls back to the clip named like itself. If there is none the
  // result is null, and the state plays without a clip.
  return FindClip(state.clip.empty() ? state.name : state.clip);
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  auto it = std::find_if(parameters.begin(), parameters.end(), [name](const AnimatorParameter& p) { return p.name == name; });
  return it == parameters.end() ? nullptr : &*it;
}

void AnimatorController::Fields(FieldVisitor& v) {
  v.Field("clips", clips);
  v.Field("parameters", parameters);
  v.Field("layers", layers);
}

// Stops at the first problem, describes it in `error` and returns false. On success `error` is not
// written by the tests below.
bool AnimatorController::Check(std::string& error) const {
  static constexpr std::array<std::string_view, 4> kTypes = {"Float", "Int", "Bool", "Trigger"};
  static constexpr std::array<std::string_view, 6> kModes = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
  for (const AnimationClip& clip : clips) {
    if (!clip.Check(error)) return false;
  }
  for (const AnimatorParameter& p : parameters) {
    if (std::find(kTypes.begin(), kTypes.end(), p.type) == kTypes.end()) {
      error = "parameter \"" + p.name + "\": unknown type \"" + p.type + "\" (Float, Int, Bool or Trigger)";
      return false;
    }
  }
  for (const AnimatorLayer& layer : layers) {
    auto hasState = [&layer](std::string_view name) {
      return std::any_of(layer.states.begin(), layer.states.end(), [name](const AnimatorState& s) { return s.name == name; });
    };
    const std::string where = "layer \"" + layer.name + "\"";
    if (layer.states.empty()) {
      error = where + " has no states";
      return false;
    }
    if (!layer.defaultState.empty() && !hasState(layer.defaultState)) {
      error = where + ": the default state \"" + layer.defaultState + "\" is not one of its states";
      return false;
    }
    auto checkTransition = [&](const AnimatorTransition& t, const std::string& from) {
      // The target must be in the same layer, since an animator's layer looks for it among its own
      // states only.
      if (!hasState(t.to)) {
        error = where + ", transition from " + from + ": no state \"" + t.to + "\"";
        return false;
      }
      // With neither, Animator::Holds would find nothing to refuse and the transition would be
      // taken at once each time it is tested.
      if (t.conditions.empty() && !t.hasExitTime) {
        error = where + ", transition from " + from + " to \"" + t.to + "\": it needs a condition or an exit time";
        return false;
      }
      for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* p = FindParameter(c.parameter);
        if (p == nullptr) {
          error = where + ", transition from " + from + " to \"" + t.to + "\": no parameter \"" + c.parameter + "\"";
          return false;
        }
        if (std::find(kModes.begin(), kModes.end(), c.mode) == kModes.end()) {
          error = where + ", transition from " + from + " to \"" + t.to + "\": unknown condition mode \"" + c.mode +
                  "\" (If, IfNot, Greater, Less, Equals or NotEqual)";
          return false;
        }
      }
      return true;
    };
    for (const AnimatorTransition& t : layer.anyStateTransitions) {
      if (!checkTransition(t, "any state")) return false;
    }
    for (const AnimatorState& state : layer.states) {
      // The count includes the state itself, so 2 means a duplicate. Lookups by name return the
      // first match, and a second state of that name could not be reached.
      if (std::count_if(layer.states.begin(), layer.states.end(), [&](const AnimatorState& s) { return s.name == state.name; }) > 1) {
        error = where + ": two states are named \"" + state.name + "\"";
        return false;
      }
      // Only a clip named outright must exist; with an empty name a missing clip is allowed.
      if (!state.clip.empty() && FindClip(state.clip) == nullptr) {
        error = where + ", state \"" + state.name + "\": no clip \"" + state.clip + "\"";
        return false;
      }
      for (const AnimatorTransition& t : state.transitions) {
        if (!checkTransition(t, "\"" + state.name + "\"")) return false;
      }
    }
  }
  return true;
}

}  // namespace engine
