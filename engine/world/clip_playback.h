// How far a clip has played, which of its events a step passes, and calling them.
#pragma once

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/world/animation_clip.h"

namespace engine {

// The time of a playing clip, counted from its start without wrapping (a looping clip's normalised time
// grows by one per pass). A clip-less state is a clip of one second that does not loop.
class ClipPlayback {
 public:
  static float LengthOf(const AnimationClip* clip) { return clip ? clip->length : 1.0f; }

  void Start(const AnimationClip* clip, float normalizedTime);
  // Moves on by `seconds` (a step back passes no events) and returns the events passed, in time order:
  // those after the time before the step up to and including the time after it (the start time itself
  // counts on the first step), each once per pass of a loop.
  std::vector<const AnimationEvent*> Advance(const AnimationClip* clip, float seconds);

  float time() const { return time_; }
  float normalizedTime(const AnimationClip* clip) const { return time_ / LengthOf(clip); }
  float previousNormalizedTime(const AnimationClip* clip) const { return previous_ / LengthOf(clip); }
  // Seconds into the clip: wrapped for a looping clip, held at the end for another.
  float clipTime(const AnimationClip* clip) const;

 private:
  float time_ = 0;
  float previous_ = 0;
  bool fresh_ = true;
};

// Calls the event's operation on every component of `object` that declares it, with the event's argument
// of the operation's kind; logs an error when no component does.
void SendAnimationEvent(SceneObject& object, const AnimationClip& clip, const AnimationEvent& event);

}  // namespace engine
