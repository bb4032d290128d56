/*
 * Queues float samples from the caller and lets SDL's audio thread drain them through a callback.
 * Begin must open a device before Write has any effect, and Write scales samples by the volume as
 * it queues them. The queue and its read position are shared by both threads under one mutex; the
 * device and format are set outside it.
 */
#include "engine/window/sdl_audio_sink.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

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
  // Closing the device stops the callback before the queue and mutex it uses are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void SdlAudioSink::Begin(const AudioFormat& format) {
  if (!started_) return;
  // An unchanged format keeps the device open and only discards what was still queued.
  if (device_ && format.sampleRate == format_.sampleRate && format.channels == format_.channels) {
    ClearQueue();
    return;
  }
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  ClearQueue();
  format_ = format;
  // An unusable format leaves no device, so later writes are dropped.
  if (format.sampleRate <= 0 || format.channels <= 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = format.sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(format.channels);
  wanted.samples = 1024;
  // Fed from a callback rather than SDL's own queue: SDL runs its queue on a thread with a small fixed
  // stack, and a callback's thread gets the system's usual one.
  wanted.callback = &SdlAudioSink::Feed;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // Allowing no changes makes SDL convert for the hardware, so the callback gets exactly the
  // format asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (!device_) {
    Log::Warning(std::string("No sound: ") + SDL_GetError());
    return;
  }
  // SDL opens devices paused; the callback starts here.
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioSink::Write(const float* samples, size_t frames) {
  if (!device_ || frames == 0) return;
  const size_t count = frames * static_cast<size_t>(format_.channels);
  // Volume and mute are fixed at queueing, so a change leaves samples already queued as they were.
  const float gain = muted_ ? 0.0f : volume_;
  std::lock_guard lock(queueMutex_);
  queue_.reserve(queue_.size() + count);
  for (size_t i = 0; i < count; ++i) queue_.push_back(samples[i] * gain);
}

void SdlAudioSink::Flush() { ClearQueue(); }

void SdlAudioSink::ClearQueue() {
  std::lock_guard lock(queueMutex_);
  queue_.clear();
  read_ = 0;
}

void SdlAudioSink::Feed(void* sink, std::uint8_t* stream, int bytes) {
  auto& self = *static_cast<SdlAudioSink*>(sink);
  const size_t wanted = static_cast<size_t>(bytes) / sizeof(float);
  std::lock_guard lock(self.queueMutex_);
  const size_t taken = std::min(wanted, self.queue_.size() - self.read_);
  std::memcpy(stream, self.queue_.data() + self.read_, taken * sizeof(float));
  std::memset(stream + taken * sizeof(float), 0, static_cast<size_t>(bytes) - taken * sizeof(float));
  self.read_ += taken;
  // What was played is dropped once it is most of the buffer, so the queue does not grow with the stream.
  if (self.read_ == self.queue_.size()) {
    self.queue_.clear();
    self.read_ = 0;
  } else if (self.read_ > self.queue_.size() / 2) {
    // With 3000 samples queued, a read position of 1024 stays, while 2048 passes 1500 and leaves
    // 952 at the front.
    self.queue_.erase(self.queue_.begin(), self.queue_.begin() + static_cast<std::ptrdiff_t>(self.read_));
    self.read_ = 0;
  }
}

double SdlAudioSink::queuedSeconds() const {
  if (!device_ || format_.sampleRate <= 0) return 0;
  const double bytesPerSecond = static_cast<double>(format_.sampleRate) * format_.channels * sizeof(float);
  std::lock_guard lock(queueMutex_);
  // For 8000 Hz mono, 800 unread samples are 3200 bytes at 32000 per second, 0.1 s.
  return static_cast<double>((queue_.size() - read_) * sizeof(float)) / bytesPerSecond;
}

}  // namespace engine
