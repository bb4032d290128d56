// The engine's sound device, if one was opened: players made without a sink play into it.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/extension.h"
#include "engine/media/audio_sink.h"

namespace engine {

// Where new players send their sound: the device a window opened, else a null sink of their own.
// The UI's clips have a device of their own beside it, so a click never cuts the video's sound; a
// clip started there replaces the one still playing.
class AudioOutput : public EngineExtension {
 public:
  void SetDevice(std::shared_ptr<AudioSink> device) { device_ = std::move(device); }
  const std::shared_ptr<AudioSink>& device() const { return device_; }
  // The clips' device and which source plays on it now.
  struct ClipChannel {
    std::shared_ptr<AudioSink> sink;
    const void* playing = nullptr;
  };
  void SetClipDevice(std::shared_ptr<AudioSink> device) {
    clips_ = device ? std::make_shared<ClipChannel>(ClipChannel{std::move(device)}) : nullptr;
  }
  const std::shared_ptr<ClipChannel>& clipChannel() const { return clips_; }

 private:
  std::shared_ptr<AudioSink> device_;
  std::shared_ptr<ClipChannel> clips_;
};

}  // namespace engine
