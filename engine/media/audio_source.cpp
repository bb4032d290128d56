/*
 * Plays a clip by writing its whole scaled sample buffer to the shared clip channel at once, while
 * Update advances a separate play position that decides when to loop or end. The channel's playing
 * pointer names the source that started last; a source that lost it keeps its time but sends
 * nothing more.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  Stop();
  playing_ = clip != nullptr && isActiveAndEnabled();
  if (!playing_ || clip->samples().empty()) return;
  heardOn_ = Engine::Current().Extension<AudioOutput>().clipChannel();
  if (!heardOn_) return;
  heardOn_->playing = this;
  heardOn_->sink->Begin(clip->format());
  Send();
}

void AudioSource::Send() {
  const std::vector<float>& samples = clip->samples();
  scaled_.resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) scaled_[i] = samples[i] * volume_;
  heardOn_->sink->Write(scaled_.data(), clip->frames());
}

// Flush depends on playing_, so it must be tested before the reset below.
void AudioSource::End(bool drop) {
  if (heardOn_ && heardOn_->playing == this) {
    if (drop && playing_) heardOn_->sink->Flush();
    heardOn_->playing = nullptr;
  }
  heardOn_.reset();
  playing_ = false;
  time_ = 0;
}

void AudioSource::Stop() { End(true); }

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
    // Keeps the overshoot: 0.52 s into a 0.5 s clip becomes 0.02 s.
    time_ = std::fmod(time_, length);
    if (heardOn_ && heardOn_->playing == this) Send();
  } else {
    End(false);  // what is queued is the clip's last moment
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
