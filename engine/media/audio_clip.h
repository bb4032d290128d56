// Sound clips the UI plays.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/media/audio_sink.h"

namespace engine {

// A sound the UI plays: its name, length and, once decoded, its samples (interleaved floats in its
// format). A clip made with a length only is silent, as headless tests make them.
class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}
  AudioClip(std::string name, AudioFormat format, std::vector<float> samples)
      : name_(std::move(name)),
        length_(format.sampleRate > 0 && format.channels > 0
                    ? static_cast<float>(samples.size() / static_cast<size_t>(format.channels)) / static_cast<float>(format.sampleRate)
                    : 0),
        format_(format),
        samples_(std::move(samples)) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  const AudioFormat& format() const { return format_; }
  const std::vector<float>& samples() const { return samples_; }
  size_t frames() const { return format_.channels > 0 ? samples_.size() / static_cast<size_t>(format_.channels) : 0; }

 private:
  std::string name_;
  float length_;
  AudioFormat format_;
  std::vector<float> samples_;
};

}  // namespace engine
