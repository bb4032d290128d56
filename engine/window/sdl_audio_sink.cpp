#include "engine/window/sdl_audio_sink.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<SdlAudioSink> SdlAudioSink::Open(std::string* error) {
  auto sink = std::make_shared<SdlAudioSink>();
  if (!sink->started_) {
    if (error) *error = std::string("audio: ") + SDL_GetError();
    return nullptr;
  }
  return sink;
}

SdlAudioSink::SdlAudioSink() { started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

SdlAudioSink::~SdlAudioSink() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void SdlAudioSink::Begin(const AudioFormat& format) {
  if (!started_) return;
  if (device_ && format.sampleRate == format_.sampleRate && format.channels == format_.channels) {
    SDL_ClearQueuedAudio(device_);
    return;
  }
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  format_ = format;
  if (format.sampleRate <= 0 || format.channels <= 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = format.sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(format.channels);
  wanted.samples = 1024;
  wanted.callback = nullptr;  // queued
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (!device_) {
    Log::Warning(std::string("No sound: ") + SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioSink::Write(const float* samples, size_t frames) {
  if (!device_ || frames == 0) return;
  const size_t count = frames * static_cast<size_t>(format_.channels);
  const float gain = muted_ ? 0.0f : volume_;
  scaled_.resize(count);
  for (size_t i = 0; i < count; ++i) scaled_[i] = samples[i] * gain;
  if (SDL_QueueAudio(device_, scaled_.data(), static_cast<Uint32>(count * sizeof(float))) != 0) {
    Log::Warning(std::string("Sound was dropped: ") + SDL_GetError());
  }
}

void SdlAudioSink::Flush() {
  if (device_) SDL_ClearQueuedAudio(device_);
}

double SdlAudioSink::queuedSeconds() const {
  if (!device_ || format_.sampleRate <= 0) return 0;
  const double bytesPerSecond = static_cast<double>(format_.sampleRate) * format_.channels * sizeof(float);
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / bytesPerSecond;
}

}  // namespace engine
