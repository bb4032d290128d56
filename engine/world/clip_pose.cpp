/*
 * Samples clip curves into values per object and kind, blends two such samples, and writes the
 * result to the objects. AddClip parses each curve's property and records its value with a mask
 * bit for the axis; BlendToward and Apply use those bits to tell animated axes from untouched
 * ones. The objects change only in Apply. Entries hold plain Transform pointers, so the transforms
 * must outlive the sample.
 */
#include "engine/world/clip_pose.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/graphic.h"

namespace engine {

std::optional<PoseChannel> PoseChannel::Parse(std::string_view property) {
  if (property == "color.a") return PoseChannel{Kind::Alpha, 0};
  const auto dot = property.rfind('.');
  // Exactly one character must follow the last dot: in "localPosition.x" the dot is at 13 and the
  // size is 15.
  if (dot == std::string_view::npos || dot + 2 != property.size()) return std::nullopt;
  const std::string_view vector = property.substr(0, dot);
  const char axis = property.back();
  if (axis != 'x' && axis != 'y' && axis != 'z') return std::nullopt;
  PoseChannel channel{Kind::Position, axis - 'x'};
  if (vector == "localPosition") channel.kind = Kind::Position;
  else if (vector == "localEulerAngles") channel.kind = Kind::Euler;
  else if (vector == "localScale") channel.kind = Kind::Scale;
  else return std::nullopt;
  return channel;
}

// Finds the entry by linear search or appends one with the object's current value and an empty
// mask. An append can move the entries, so the reference holds only until the next call.
PoseSample::Entry& PoseSample::At(Transform& target, PoseChannel::Kind kind) {
  for (Entry& e : entries_) {
    if (e.target == &target && e.kind == kind) return e;
  }
  entries_.push_back({&target, kind, Current(target, kind), 0});
  return entries_.back();
}

Vector3 PoseSample::Current(const Transform& target, PoseChannel::Kind kind) {
  switch (kind) {
    case PoseChannel::Kind::Position: return target.localPosition();
    case PoseChannel::Kind::Euler: return target.localEulerAngles();
    case PoseChannel::Kind::Scale: return target.localScale();
    case PoseChannel::Kind::Alpha: {
      const Graphic* graphic = target.sceneObject().GetComponent<Graphic>();
      // Alpha travels in x, matching the axis 0 that Parse gives it.
      return {graphic ? graphic->color.a : 0, 0, 0};
    }
  }
  return {};
}

void PoseSample::AddClip(const AnimationClip& clip, float time, Transform& root) {
  for (const ClipCurve& curve : clip.curves) {
    const std::optional<PoseChannel> channel = PoseChannel::Parse(curve.property);
    Transform* target = curve.path.empty() ? &root : root.Find(curve.path);
    if (!channel || target == nullptr) continue;
    Entry& entry = At(*target, channel->kind);
    entry.value[channel->axis] = curve.Evaluate(time);
    // Axis y sets bit 2. A later curve for the same object, kind and axis replaces the earlier
    // value.
    entry.mask |= 1 << channel->axis;
  }
}

void PoseSample::BlendToward(const PoseSample& other, float weight) {
  // Adds an empty entry for each one that only the other sample has, so the loop below covers both
  // sets.
  for (const Entry& theirs : other.entries_) At(*theirs.target, theirs.kind);
  for (Entry& mine : entries_) {
    auto it = std::find_if(other.entries_.begin(), other.entries_.end(),
                           [&](const Entry& e) { return e.target == mine.target && e.kind == mine.kind; });
    const Vector3 target = it == other.entries_.end() ? Current(*mine.target, mine.kind) : it->value;
    const int theirMask = it == other.entries_.end() ? 0 : it->mask;
    const Vector3 current = Current(*mine.target, mine.kind);
    for (int axis = 0; axis < 3; ++axis) {
      const int bit = 1 << axis;
      if (!((mine.mask | theirMask) & bit)) continue;
      // An axis missing on one side uses the object's value: x of 2 here, absent there and 0 on
      // the object, becomes 1.5 at weight 0.25.
      const float from = (mine.mask & bit) ? mine.value[axis] : current[axis];
      const float to = (theirMask & bit) ? target[axis] : current[axis];
      // Angles turn the short way round: from 350 to 10 they pass through 0, not 180.
      mine.value[axis] = mine.kind == PoseChannel::Kind::Euler ? Mathf::LerpAngle(from, to, weight) : Mathf::Lerp(from, to, weight);
    }
    // Merged after the axis loop, which needs to know the axes this sample held before the blend.
    mine.mask |= theirMask;
  }
}

void PoseSample::Apply() const {
  for (const Entry& e : entries_) {
    if (e.mask == 0) continue;
    // Setters take a whole vector, so the axes without a bit are filled from the object.
    Vector3 value = Current(*e.target, e.kind);
    for (int axis = 0; axis < 3; ++axis) {
      if (e.mask & (1 << axis)) value[axis] = e.value[axis];
    }
    switch (e.kind) {
      case PoseChannel::Kind::Position: e.target->SetLocalPosition(value); break;
      case PoseChannel::Kind::Euler: e.target->SetLocalEulerAngles(value); break;
      case PoseChannel::Kind::Scale: e.target->SetLocalScale(value); break;
      case PoseChannel::Kind::Alpha:
        if (Graphic* graphic = e.target->sceneObject().GetComponent<Graphic>()) graphic->color.a = value.x;
        break;
    }
  }
}

}  // namespace engine
