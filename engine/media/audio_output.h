// The engine's sound device, if one was opened: players made without a sink play into it.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/extension.h"
#include "engine/media/audio_sink.h"

namespace engine {

// Where new players send their sound: the device a window opened, else a null sink of their own.
class AudioOutput : public EngineExtension {
 public:
  void SetDevice(std::shared_ptr<AudioSink> device) { device_ = std::move(device); }
  const std::shared_ptr<AudioSink>& device() const { return device_; }

 private:
  std::shared_ptr<AudioSink> device_;
};

}  // namespace engine
