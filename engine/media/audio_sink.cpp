/*
 * Tallies frames and keeps the loudest magnitude over every channel; 3 stereo frames scan 6
 * samples but count as 3.
 */
#include "engine/media/audio_sink.h"

#include <cmath>

namespace engine {

void NullAudioSink::Write(const float* samples, size_t frames) {
  const size_t count = frames * static_cast<size_t>(format_.channels);
  for (size_t i = 0; i < count; ++i) {
    const float magnitude = std::fabs(samples[i]);
    if (magnitude > peak_) peak_ = magnitude;
  }
  framesWritten_ += static_cast<int64_t>(frames);
}

}  // namespace engine
