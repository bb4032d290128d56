#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  time_ = 0;
  playing_ = clip != nullptr && isActiveAndEnabled();
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::Update() {
  if (!playing_) return;
  if (!clip) {
    Stop();
    return;
  }
  time_ += Time::unscaledDeltaTime();
  const float length = clip->length();
  if (time_ < length) return;
  if (loop && length > 0) {
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

void AudioSource::Fields(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("loop", loop);
  v.Field("volume", volume_);
  v.Operation("Play", this, &AudioSource::Play);
  v.Operation("Stop", this, &AudioSource::Stop);
}

}  // namespace engine
