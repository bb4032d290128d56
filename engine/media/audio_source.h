// A component that plays a clip.
#pragma once

#include <memory>
#include <vector>

#include "engine/media/audio_output.h"

#include "engine/media/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace engine {

// Plays one clip on its object: from the start on Play, until the clip's end (or for ever when looping),
// on unscaled time. A clip with samples is heard on the engine's clip device, at the volume set when
// it starts; headless, or with a silent clip, only the play position is kept.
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
  std::shared_ptr<AudioOutput::ClipChannel> heardOn_;  // where the current play was sent
  std::vector<float> scaled_;
  // Sends the clip's samples (once more) to the device.
  void Send();
  // Ends the play; `drop` also drops its sound still queued, unless another source plays now.
  void End(bool drop);
};

}  // namespace engine
