// Sound to the desktop's audio device through SDL2, with a master volume and mute.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/media/audio_sink.h"

namespace engine {

// Plays what it is written on SDL's default output device. Writing never waits: samples are queued and
// the device's thread takes them at its rate. The master volume and mute apply on top of the player's own.
class SdlAudioSink : public AudioSink {
 public:
  // Null, with the reason, when there is no audio device.
  static std::shared_ptr<SdlAudioSink> Open(std::string* error = nullptr);
  SdlAudioSink();
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  void Begin(const AudioFormat& format) override;
  void Write(const float* samples, size_t frames) override;
  void Flush() override;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool muted() const { return muted_; }
  void SetMuted(bool muted) { muted_ = muted; }

  const AudioFormat& format() const { return format_; }
  // Seconds of sound queued and not yet played.
  double queuedSeconds() const;

 private:
  // Runs on SDL's audio thread: hands the device what is queued, silence after it.
  static void Feed(void* sink, std::uint8_t* stream, int bytes);
  void ClearQueue();

  unsigned int device_ = 0;
  bool started_ = false;
  AudioFormat format_;
  float volume_ = 1;
  bool muted_ = false;
  // The queue the audio thread reads from `read_` on; the device's thread and the writer share it.
  mutable std::mutex queueMutex_;
  std::vector<float> queue_;
  size_t read_ = 0;
};

}  // namespace engine
