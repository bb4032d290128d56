/*
 * Holds the data side of animation clips: the Fields methods name each value for a visitor,
 * Evaluate reads a curve at a time, and Check tells whether a clip is usable. Evaluate does not
 * check the order of the keys, so it counts on what Check demands.
 */
#include "engine/world/animation_clip.h"

#include "engine/world/clip_pose.h"

namespace engine {

void AnimationEvent::Fields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("functionName", functionName);
  v.Field("floatParameter", floatParameter);
  v.Field("intParameter", intParameter);
  v.Field("stringParameter", stringParameter);
}

void Keyframe::Fields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("value", value);
}

float ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  // Finds the first key at or after `time` and blends from the one before: keys (0, 0) and (1, 90)
  // give 45 at 0.5. Two keys at the same time make a jump, with the earlier value holding up to
  // and including that time.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    if (time <= b.time) return b.time > a.time ? a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time) : b.value;
  }
  return keys.back().value;
}

void ClipCurve::Fields(FieldVisitor& v) {
  v.Field("path", path);
  v.Field("property", property);
  v.Field("keys", keys);
}

// Stops at the first problem, and leaves `error` untouched when there is none.
bool AnimationClip::Check(std::string& error) const {
  const std::string where = "clip \"" + name + "\"";
  // Written as a negation so that a NaN length is refused too.
  if (!(length > 0)) {
    error = where + ": a clip lasts longer than 0 s";
    return false;
  }
  for (const ClipCurve& curve : curves) {
    if (!PoseChannel::Parse(curve.property)) {
      error = where + ": unknown property \"" + curve.property +
              "\" (localPosition, localEulerAngles or localScale with .x, .y or .z, or color.a)";
      return false;
    }
    if (curve.keys.empty()) {
      error = where + ": the curve of \"" + curve.property + "\" has no keys";
      return false;
    }
    for (std::size_t i = 1; i < curve.keys.size(); ++i) {
      // Equal times pass, which allows jumps.
      if (curve.keys[i].time < curve.keys[i - 1].time) {
        error = where + ": the keys of \"" + curve.property + "\" are not in time order";
        return false;
      }
    }
  }
  for (const AnimationEvent& event : events) {
    if (event.functionName.empty()) {
      error = where + ": an event names no function";
      return false;
    }
  }
  return true;
}

void AnimationClip::Fields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("length", length);
  v.Field("loop", loop);
  v.Field("events", events);
  v.Field("curves", curves);
}

}  // namespace engine
