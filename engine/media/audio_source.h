// A component that plays a clip.
#pragma once

#include <memory>

#include "engine/media/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace engine {

// Plays one clip on its object: from the start on Play, until the clip's end (or for ever when looping),
// on unscaled time. Headless it keeps only the play position.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }  // seconds into the clip

  // Starts the clip from its beginning; nothing plays without a clip.
  void Play();
  void Stop();

  void Fields(FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  float volume_ = 1;
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace engine
