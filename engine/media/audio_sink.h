// Where decoded sound goes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct AudioFormat {
  int sampleRate = 0;
  int channels = 0;  // samples are interleaved 32-bit floats
};

// Where decoded sound goes, in presentation order with the volume already applied.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Called when a stream with sound starts; a later call announces a new stream.
  virtual void Begin(const AudioFormat& format) = 0;
  virtual void Write(const float* samples, size_t frames) = 0;
  // Playback was paused, stopped or sought: anything held back should be dropped.
  virtual void Flush() {}
};

// No sound device (headless runs, tests): counts what it is given.
class NullAudioSink : public AudioSink {
 public:
  void Begin(const AudioFormat& format) override { format_ = format; }
  void Write(const float* samples, size_t frames) override;

  const AudioFormat& format() const { return format_; }
  int64_t framesWritten() const { return framesWritten_; }
  float peak() const { return peak_; }  // the largest magnitude written so far

 private:
  AudioFormat format_;
  int64_t framesWritten_ = 0;
  float peak_ = 0;
};

}  // namespace engine
