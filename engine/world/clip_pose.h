// The pose a clip gives its objects at a time, blended between states and written to the objects.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/world/animation_clip.h"

namespace engine {

// A value a clip curve animates: one axis of a local pose vector, or a UI graphic's alpha.
struct PoseChannel {
  enum class Kind { Position, Euler, Scale, Alpha };
  Kind kind = Kind::Position;
  int axis = 0;

  static std::optional<PoseChannel> Parse(std::string_view property);
};

// The values sampled from clips for one frame. Only the animated axes are written; the others keep the
// object's values.
class PoseSample {
 public:
  // Samples every curve of the clip at `time` (seconds into the clip); a curve whose path leads to no
  // object below `root` is skipped.
  void AddClip(const AnimationClip& clip, float time, Transform& root);
  // Moves the values toward those of `other` by `weight` (0..1); a value that only one of the two holds is
  // blended with the object's current one.
  void BlendToward(const PoseSample& other, float weight);
  bool empty() const { return entries_.empty(); }
  void Apply() const;

 private:
  struct Entry {
    Transform* target;
    PoseChannel::Kind kind;
    Vector3 value;
    int mask;  // bit per animated axis
  };
  Entry& At(Transform& target, PoseChannel::Kind kind);
  static Vector3 Current(const Transform& target, PoseChannel::Kind kind);

  std::vector<Entry> entries_;
};

}  // namespace engine
