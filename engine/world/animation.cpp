/*
 * Plays one clip at a time, held as an index into `clips`, with -1 for none. Play sets the index
 * and restarts the playback. Each Update then advances the time, sends the events that came due,
 * writes the pose and, for a clip that does not loop, stops at the end.
 */
#include "engine/world/animation.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/world/clip_pose.h"

namespace engine {

// With duplicate names the first clip wins.
int Animation::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : &clips[static_cast<std::size_t>(index)];
}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Warning("Animation \"" + sceneObject().name() + "\": no clip \"" + std::string(name) + "\" to play");
    return false;
  }
  if (index == playing_) return true;
  playing_ = index;
  // Update does not advance the clip in the frame it was started, so its first pose is the one at
  // time 0.
  startedFrame_ = Time::frameCount();
  playback_.Start(&clips[static_cast<std::size_t>(index)], 0);
  return true;
}

bool Animation::IsPlaying(std::string_view name) const {
  // `clips` is public and may have shrunk since Play, hence the range check.
  return playing_ >= 0 && static_cast<std::size_t>(playing_) < clips.size() && clips[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::Stop() { playing_ = -1; }

void Animation::Awake() {
  for (const AnimationClip& c : clips) {
    if (std::string why; !c.Check(why)) Log::Error("Animation \"" + sceneObject().name() + "\": " + why);
  }
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::Update() {
  if (playing_ < 0 || static_cast<std::size_t>(playing_) >= clips.size()) {
    playing_ = -1;
    return;
  }
  const int index = playing_;
  if (startedFrame_ != Time::frameCount()) {
    // An event can run code that destroys this component. The Ref tells, before any member is
    // touched again.
    const Ref<Animation> self(this);
    const AnimationClip* current = &clips[static_cast<std::size_t>(index)];
    for (const AnimationEvent* event : playback_.Advance(current, Time::deltaTime())) {
      SendAnimationEvent(sceneObject(), *current, *event);
      // An event may also have stopped the clip or started another, and then this clip's pose must
      // not be written.
      if (!self || playing_ != index) return;
    }
  }
  const AnimationClip& current = clips[static_cast<std::size_t>(index)];
  PoseSample pose;
  pose.AddClip(current, playback_.clipTime(&current), transform());
  pose.Apply();
  // Checked after the pose is applied, so the last pose is written before playing stops.
  if (!current.loop && playback_.time() >= current.length) playing_ = -1;
}

void Animation::Fields(FieldVisitor& v) {
  v.Field("clips", clips);
  v.Field("clip", clip);
  v.Field("playAutomatically", playAutomatically);
}

}  // namespace engine
