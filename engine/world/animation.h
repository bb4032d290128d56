// The legacy animation component: clips played by name, one at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/world/animation_clip.h"
#include "engine/world/clip_playback.h"

namespace engine {

// Plays one of its clips at a time on the engine's game time, writing the clip's curves to its object and
// calling the clip's events as the animator does. A clip that does not loop stops at its end (its last
// pose stays); a looping one plays until stopped.
class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip's name
  bool playAutomatically = true;  // plays the default clip whenever the object is enabled

  // Plays the default clip; false when there is none.
  bool Play();
  // Stops any other clip and plays this one from the start, unless it is already playing (it then goes
  // on). False, with a warning, when there is no clip of that name.
  bool Play(std::string_view name);
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Stops playing, leaving the pose as it is.
  void Stop();
  const AnimationClip* GetClip(std::string_view name) const;

  void Fields(FieldVisitor& v) override;

 protected:
  // Clips that do not make sense are reported here (scene data cannot refuse them).
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  int IndexOf(std::string_view name) const;

  int playing_ = -1;  // index into clips
  int startedFrame_ = 0;
  ClipPlayback playback_;
};

}  // namespace engine
