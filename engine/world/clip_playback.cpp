/*
 * Keeps a clip's playing time as an unwrapped count of seconds, finds the events a step passes,
 * and calls them on an object's components. Start marks the time as fresh, so the next forward
 * step with a clip also counts events exactly on it. Advance returns pointers into the clip's own
 * event list, which hold only while that list is unchanged.
 */
#include "engine/world/clip_playback.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace engine {

void ClipPlayback::Start(const AnimationClip* clip, float normalizedTime) {
  time_ = std::max(normalizedTime, 0.0f) * LengthOf(clip);
  previous_ = time_;
  fresh_ = true;
}

std::vector<const AnimationEvent*> ClipPlayback::Advance(const AnimationClip* clip, float seconds) {
  const float from = time_;
  previous_ = time_;
  time_ = std::max(time_ + seconds, 0.0f);
  // The time has already moved here, but fresh_ stays set, so a zero step after Start does not use
  // up the events at the start time.
  if (clip == nullptr || seconds <= 0) return {};
  const bool includeFrom = fresh_;
  fresh_ = false;
  std::vector<std::pair<float, const AnimationEvent*>> passed;
  const float length = clip->length;
  const float to = time_;
  auto inStep = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
  for (const AnimationEvent& event : clip->events) {
    if (!clip->loop) {
      if (event.time <= length && inStep(event.time)) passed.emplace_back(event.time, &event);
      continue;
    }
    // The passes of a loop in which the event's time falls within the step.
    const float wrapped = std::fmod(std::max(event.time, 0.0f), length);
    // With length 2, an event at 0.5 and a step from 1 to 5, passes 0 to 2 give 0.5, 2.5 and 4.5,
    // and inStep keeps the last two.
    for (float pass = std::floor((from - wrapped) / length); pass * length + wrapped <= to; ++pass) {
      const float t = pass * length + wrapped;
      if (t >= 0 && inStep(t)) passed.emplace_back(t, &event);
    }
  }
  // Times are gathered event by event, so a loop can yield them out of order; equal times keep the
  // clip's order.
  std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const AnimationEvent*> events;
  for (const auto& p : passed) events.push_back(p.second);
  return events;
}

float ClipPlayback::clipTime(const AnimationClip* clip) const {
  const float length = LengthOf(clip);
  if (clip && clip->loop) return std::fmod(time_, length);
  return std::min(time_, length);
}

void SendAnimationEvent(SceneObject& object, const AnimationClip& clip, const AnimationEvent& event) {
  // A called operation may destroy components, so Refs are collected first and each is checked
  // again just before its call.
  std::vector<Ref<Component>> receivers;
  for (Component* c : object.components()) receivers.emplace_back(c);
  bool received = false;
  for (const Ref<Component>& ref : receivers) {
    Component* component = ref.Get();
    if (component == nullptr || IsMarkedForDestroy(*component)) continue;
    std::optional<ResolvedOperation> op = FindOperation(*component, event.functionName);
    if (!op) continue;
    // Set before the argument kind is looked at, so a bool operation logs only its own error.
    received = true;
    switch (op->argument) {
      case ValueKind::None: op->invoke({}); break;
      case ValueKind::Float: op->invoke(event.floatParameter); break;
      case ValueKind::Int: op->invoke(event.intParameter); break;
      case ValueKind::String: op->invoke(event.stringParameter); break;
      case ValueKind::Bool:
        Log::Error("The animation event \"" + event.functionName + "\" of the clip \"" + clip.name + "\" cannot call " +
                   component->ToString() + ": it takes a bool, which an event does not carry");
        break;
    }
  }
  if (!received) {
    Log::Error("The animation event \"" + event.functionName + "\" of the clip \"" + clip.name + "\" has no receiver on \"" +
               object.name() + "\"");
  }
}

}  // namespace engine
