// Animation clips: a length, events at times, and linear curves of an object's pose and alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace engine {

// An operation called by name at a time of a clip, on every component of the animated object that
// declares it (scene data's operation binding). The argument handed over is the one of the operation's
// kind: none, `floatParameter`, `intParameter` or `stringParameter`.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  float floatParameter = 0;
  std::int32_t intParameter = 0;
  std::string stringParameter;

  void Fields(FieldVisitor& v);
};

struct Keyframe {
  float time = 0;
  float value = 0;

  void Fields(FieldVisitor& v);
};

// One animated value, keyed linearly (held flat before the first key and after the last). `path` names
// the object it animates below the animated one ("" for that object itself, "Arm/Hand" for a descendant);
// `property` is one of localPosition.x/.y/.z, localEulerAngles.x/.y/.z (degrees), localScale.x/.y/.z, or
// color.a (the alpha of the object's UI graphic).
struct ClipCurve {
  std::string path;
  std::string property;
  std::vector<Keyframe> keys;

  float Evaluate(float time) const;
  void Fields(FieldVisitor& v);
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<ClipCurve> curves;

  // Whether the clip makes sense: a length above zero, known properties, keys in time order. `error` says
  // what does not fit.
  bool Check(std::string& error) const;
  void Fields(FieldVisitor& v);
};

}  // namespace engine
