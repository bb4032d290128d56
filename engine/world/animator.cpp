/*
 * Moves an animator's layers through their states and writes the resulting poses. Each frame
 * Update runs StepLayer on the layers in order, which advances the playing states, sends their
 * clip events, reports a finished state and takes a transition; ApplyPose then writes the curves.
 * Layers and parameter values point into the controller, so Ready rebuilds them when another
 * controller is in place. Clip events and onStateFinished can call back into the animator in the
 * middle of a step, which is why the step compares change and rebuild counts after them.
 */
#include "engine/world/animator.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/world/clip_pose.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  if (name.empty()) return false;
  if (stateName == name) return true;
  // Comparing the lengths first makes the index of the dot valid and keeps prefix and suffix from
  // overlapping: "Base Layer.Idle" has 10 + 1 + 4 = 15 characters.
  return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
         stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  // Makes Ready rebuild even when the same controller is set again, so that its states and
  // parameters start over.
  built_ = nullptr;
  Ready();
}

bool Animator::Ready() {
  if (!controller_) {
    layers_.clear();
    values_.clear();
    built_ = nullptr;
    return false;
  }
  if (built_ == controller_.get()) return true;
  built_ = controller_.get();
  // The change counts of the layers cannot show a rebuild: a new layer has count 1 after entering
  // its default state, which may equal the count a running step remembered.
  ++rebuilds_;
  layers_.clear();
  values_.clear();
  for (const AnimatorParameter& p : controller_->parameters) {
    // Ints share the float `number`. A Trigger starts unset whatever its `defaultBool` says, as
    // only a Bool takes that default.
    values_.push_back({&p, p.type == "Int" ? static_cast<float>(p.defaultInt) : p.defaultFloat, p.defaultBool && p.type == "Bool"});
  }
  for (const AnimatorLayer& l : controller_->layers) {
    Layer& layer = layers_.emplace_back();
    layer.layer = &l;
    // A layer without states, or whose default state is unknown, stays without a current state,
    // and StepLayer passes over it until something is played.
    const AnimatorState* start = l.defaultState.empty() ? (l.states.empty() ? nullptr : &l.states.front()) : StateOf(layer, l.defaultState);
    if (start) Enter(layer, *start, 0);
  }
  return true;
}

const AnimatorState* Animator::StateOf(const Layer& layer, std::string_view stateName) const {
  for (const AnimatorState& s : layer.layer->states) {
    if (s.name == stateName) return &s;
  }
  return nullptr;
}

// Resolves -1 to the first layer that has the state and tests just the given layer otherwise. On
// failure it logs a warning, with `what` as the verb, and returns -1.
int Animator::LayerOf(std::string_view stateName, int layer, const char* what) const {
  const std::string who = "Animator \"" + sceneObject().name() + "\": ";
  if (!controller_) {
    Log::Warning(who + "no controller to " + what + " \"" + std::string(stateName) + "\"");
    return -1;
  }
  if (layer >= static_cast<int>(layers_.size()) || layer < -1) {
    Log::Warning(who + "no layer " + std::to_string(layer) + " to " + what + " \"" + std::string(stateName) + "\"");
    return -1;
  }
  for (int i = layer < 0 ? 0 : layer; i < static_cast<int>(layers_.size()); ++i) {
    if (StateOf(layers_[static_cast<std::size_t>(i)], stateName)) return i;
    if (layer >= 0) break;
  }
  Log::Warning(who + "no state \"" + std::string(stateName) + "\" to " + what);
  return -1;
}

void Animator::Enter(Layer& layer, const AnimatorState& state, float normalizedTime) {
  layer.current = Playing{&state, controller_->ClipOf(state), {}, Time::frameCount()};
  layer.current.playback.Start(layer.current.clip, normalizedTime);
  layer.next = Playing{};
  layer.finishedReported = false;
  ++layer.changes;
}

void Animator::StartFade(Layer& layer, const AnimatorState& state, float seconds, float normalizedTimeOffset) {
  if (layer.next.state) {
    // A fade in progress ends at once; the new one starts from where it was going.
    layer.current = layer.next;
    layer.finishedReported = false;
  }
  layer.next = Playing{&state, controller_->ClipOf(state), {}, Time::frameCount()};
  layer.next.playback.Start(layer.next.clip, normalizedTimeOffset);
  layer.fadeSeconds = seconds;
  layer.fadeElapsed = 0;
  ++layer.changes;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!Ready()) {
    LayerOf(stateName, layer, "play");
    return;
  }
  const int index = LayerOf(stateName, layer, "play");
  if (index < 0) return;
  Layer& l = layers_[static_cast<std::size_t>(index)];
  const AnimatorState* state = StateOf(l, stateName);
  if (normalizedTime == kKeepTime) {
    // During a fade this does not apply: playing the state that is fading out drops the fade and
    // starts that state again at 0.
    if (l.current.state == state && !l.next.state) return;
    normalizedTime = 0;
  }
  Enter(l, *state, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
  if (!Ready()) {
    LayerOf(stateName, layer, "fade to");
    return;
  }
  const int index = LayerOf(stateName, layer, "fade to");
  if (index < 0) return;
  const Layer& l = layers_[static_cast<std::size_t>(index)];
  // The fraction refers to the state the fade will start from, which during a fade is the one
  // fading in, since StartFade makes it current. A fraction of 0.25 on a 2 second clip gives 0.5
  // seconds.
  const Playing& from = l.next.state ? l.next : l.current;
  const float length = from.state ? ClipPlayback::LengthOf(from.clip) : ClipPlayback::LengthOf(controller_->ClipOf(*StateOf(l, stateName)));
  CrossFadeInFixedTime(stateName, normalizedTransitionDuration * length, index, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer, float normalizedTimeOffset) {
  if (!Ready()) {
    LayerOf(stateName, layer, "fade to");
    return;
  }
  const int index = LayerOf(stateName, layer, "fade to");
  if (index < 0) return;
  Layer& l = layers_[static_cast<std::size_t>(index)];
  const AnimatorState* state = StateOf(l, stateName);
  // With no current state there is nothing to fade from. The test also keeps `fadeSeconds` above
  // zero, and TakeTransition makes the same choice.
  if (fixedTransitionDuration <= 0 || !l.current.state) Enter(l, *state, normalizedTimeOffset);
  else StartFade(l, *state, fixedTransitionDuration, normalizedTimeOffset);
}

AnimatorStateInfo Animator::InfoOf(const Layer& layer, const Playing& playing) const {
  AnimatorStateInfo info;
  info.layerName = layer.layer->name;
  if (!playing.state) return info;
  info.name = playing.state->name;
  info.normalizedTime = playing.playback.normalizedTime(playing.clip);
  info.length = ClipPlayback::LengthOf(playing.clip);
  info.speed = playing.state->speed;
  info.loop = playing.clip && playing.clip->loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!Built() || layer < 0 || layer >= layerCount()) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return InfoOf(l, l.current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!Built() || layer < 0 || layer >= layerCount()) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return InfoOf(l, l.next);
}

bool Animator::IsInTransition(int layer) const {
  return Built() && layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next.state != nullptr;
}

int Animator::layerCount() const { return Built() ? static_cast<int>(layers_.size()) : 0; }

bool Animator::HasState(int layer, std::string_view stateName) const {
  return layer >= 0 && layer < layerCount() && StateOf(layers_[static_cast<std::size_t>(layer)], stateName) != nullptr;
}

// Parameters

const Animator::Value* Animator::FindValue(std::string_view name, const char* type) const {
  for (const Value& v : values_) {
    if (v.parameter->name != name) continue;
    if (v.parameter->type == type) return &v;
    Log::Warning("Animator \"" + sceneObject().name() + "\": the parameter \"" + std::string(name) + "\" is a " +
                 v.parameter->type + ", not a " + type);
    return nullptr;
  }
  Log::Warning("Animator \"" + sceneObject().name() + "\": no parameter \"" + std::string(name) + "\"");
  return nullptr;
}

Animator::Value* Animator::FindValue(std::string_view name, const char* type) {
  // Lets a setter work before Awake, when the controller is there but its values are not built.
  // The const getters cannot build and read only what exists.
  Ready();
  return const_cast<Value*>(std::as_const(*this).FindValue(name, type));
}

void Animator::SetTrigger(std::string_view name) {
  if (Value* v = FindValue(name, "Trigger")) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = FindValue(name, "Trigger")) v->flag = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = FindValue(name, "Bool")) v->flag = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = FindValue(name, "Bool");
  return v && v->flag;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = FindValue(name, "Float")) v->number = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = FindValue(name, "Float");
  return v ? v->number : 0;
}
void Animator::SetInteger(std::string_view name, std::int32_t value) {
  if (Value* v = FindValue(name, "Int")) v->number = static_cast<float>(value);
}
std::int32_t Animator::GetInteger(std::string_view name) const {
  const Value* v = FindValue(name, "Int");
  return v ? static_cast<std::int32_t>(v->number) : 0;
}

// The step

void Animator::Update() {
  if (!Ready()) return;
  // The animator's speed scales the fades too, as StepLayer adds this time to `fadeElapsed`. A
  // state's own speed is applied in Advance and affects only its playback.
  const float dt = (updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  const Ref<Animator> self(this);
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    // After false the animator may be gone or its layers replaced, so no member may be touched
    // here, and no pose is written.
    if (!StepLayer(i, dt, self)) return;
  }
  ApplyPose();
}

bool Animator::Unchanged(std::size_t index, std::uint64_t changes, std::uint64_t rebuilds, const Ref<Animator>& self) const {
  // The order matters: the handle comes first because the other tests read the object, and the
  // rebuild count comes before the index because another controller may have fewer layers.
  return self && !IsMarkedForDestroy(*this) && rebuilds == rebuilds_ && layers_[index].changes == changes;
}

bool Animator::Advance(std::size_t index, Playing Layer::*which, float dt, const Ref<Animator>& self) {
  Playing& playing = layers_[index].*which;
  // A state entered in this frame keeps its start time until the next one and sends no events yet.
  if (playing.enteredFrame == Time::frameCount()) return true;
  const std::uint64_t changes = layers_[index].changes, rebuilds = rebuilds_;
  const AnimationClip* clip = playing.clip;
  for (const AnimationEvent* event : playing.playback.Advance(clip, dt * playing.state->speed)) {
    SendAnimationEvent(sceneObject(), *clip, *event);
    // An event may play another state, change the controller or destroy the animator: the step ends there.
    if (!Unchanged(index, changes, rebuilds, self)) return false;
  }
  return true;
}

bool Animator::StepLayer(std::size_t index, float dt, const Ref<Animator>& self) {
  if (!layers_[index].current.state) return true;
  const std::uint64_t changes = layers_[index].changes, rebuilds = rebuilds_;
  // When an event merely changed this layer's state, only this layer's step ends and the result is
  // true, so the other layers still move. A rebuilt or lost animator ends the whole Update.
  if (!Advance(index, &Layer::current, dt, self)) return self && rebuilds == rebuilds_;
  Layer& layer = layers_[index];
  if (layer.next.state && layer.next.enteredFrame != Time::frameCount()) {
    if (!Advance(index, &Layer::next, dt, self)) return self && rebuilds == rebuilds_;
    layer.fadeElapsed += dt;
    if (layer.fadeElapsed >= layer.fadeSeconds) {
      // The new state keeps the time it gained during the fade. `changes` is not raised, because
      // the comparison below looks for changes made by the callback.
      layer.current = layer.next;
      layer.next = Playing{};
      layer.finishedReported = false;
    }
  }
  const AnimatorStateInfo info = InfoOf(layer, layer.current);
  if (!info.loop && info.normalizedTime >= 1 && !layer.finishedReported) {
    // Set before the call, because the callback may enter a state, and Enter's reset of this flag
    // must not be overwritten afterwards.
    layer.finishedReported = true;
    // Calls a copy, since the callback may replace onStateFinished or destroy the animator while
    // it runs.
    if (auto finished = onStateFinished) {
      finished(static_cast<int>(index), info);
      if (!self || rebuilds != rebuilds_) return false;
      if (layers_[index].changes != changes) return true;
    }
  }
  if (!layers_[index].next.state) TakeTransition(layers_[index]);
  return true;
}

bool Animator::Holds(const AnimatorTransition& transition, const Layer& layer) const {
  for (const AnimatorCondition& c : transition.conditions) {
    const Value* value = nullptr;
    for (const Value& v : values_) {
      if (v.parameter->name == c.parameter) value = &v;
    }
    if (value == nullptr) return false;
    const float n = value->number;
    const bool holds = c.mode == "If"        ? value->flag
                       : c.mode == "IfNot"   ? !value->flag
                       : c.mode == "Greater" ? n > c.threshold
                       : c.mode == "Less"    ? n < c.threshold
                       : c.mode == "Equals"  ? n == c.threshold
                                             : n != c.threshold;
    if (!holds) return false;
  }
  // A state that does not loop stays past its exit time, so its conditions may come true later. A
  // looping state needs them to hold in the very step that crosses it.
  if (transition.hasExitTime) {
    const Playing& p = layer.current;
    const float now = p.playback.normalizedTime(p.clip);
    if (p.clip && p.clip->loop) {
      // Reached on each pass: the step crossed exitTime plus a whole number of passes.
      const float before = p.playback.previousNormalizedTime(p.clip);
      // With an exit time of 0.75, a step from 1.6 to 1.8 gives floor(1.05) = 1 against
      // floor(0.85) = 0, so it crossed. From 1.8 to 2.1 both give 1, so it did not. Time that
      // stands still crosses nothing.
      if (now <= before || std::floor(now - transition.exitTime) <= std::floor(before - transition.exitTime)) return false;
    } else if (now < transition.exitTime) {
      return false;
    }
  }
  return true;
}

void Animator::TakeTransition(Layer& layer) {
  const AnimatorTransition* taken = nullptr;
  for (const AnimatorTransition& t : layer.layer->anyStateTransitions) {
    if (!t.canTransitionToSelf && layer.current.state->name == t.to) continue;
    if (Holds(t, layer)) {
      taken = &t;
      break;
    }
  }
  if (!taken) {
    for (const AnimatorTransition& t : layer.current.state->transitions) {
      if (Holds(t, layer)) {
        taken = &t;
        break;
      }
    }
  }
  if (!taken) return;
  // Clears the triggers that the taken transition names; other set triggers wait until a
  // transition uses them.
  for (const AnimatorCondition& c : taken->conditions) {
    for (Value& v : values_) {
      if (v.parameter->name == c.parameter && v.parameter->type == "Trigger") v.flag = false;
    }
  }
  // Used without a null test: the target has to be a state of this layer, which
  // AnimatorController::Check verifies.
  const AnimatorState* to = StateOf(layer, taken->to);
  if (taken->duration <= 0) Enter(layer, *to, taken->offset);
  else StartFade(layer, *to, taken->duration, taken->offset);
}

void Animator::ApplyPose() {
  for (const Layer& layer : layers_) {
    if (!layer.current.clip && !layer.next.clip) continue;
    PoseSample pose;
    if (layer.current.clip) pose.AddClip(*layer.current.clip, layer.current.playback.clipTime(layer.current.clip), transform());
    if (layer.next.state) {
      PoseSample next;
      if (layer.next.clip) next.AddClip(*layer.next.clip, layer.next.playback.clipTime(layer.next.clip), transform());
      // The weight is the elapsed share of the fade: 0.125 of 0.5 seconds blends a quarter of the
      // way.
      pose.BlendToward(next, layer.fadeSeconds > 0 ? layer.fadeElapsed / layer.fadeSeconds : 1);
    }
    pose.Apply();
  }
}

// A visitor that fills in `controller_` builds nothing. Ready notices the new pointer on its next
// call, because `built_` still differs from it.
void Animator::Fields(FieldVisitor& v) {
  v.Field("runtimeAnimatorController", controller_);
  v.Field("speed", speed);
  v.Field("updateMode", updateMode);
}

}  // namespace engine
