#include "engine/media/player_core.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// Sound that reaches the sink this late (after a seek, a stall) is dropped instead of played.
constexpr double kLateSoundMs = 200;

}  // namespace

const char* ToString(MediaPlayerEvent type) {
  switch (type) {
    case MediaPlayerEvent::MetaDataReady: return "MetaDataReady";
    case MediaPlayerEvent::ReadyToPlay: return "ReadyToPlay";
    case MediaPlayerEvent::Started: return "Started";
    case MediaPlayerEvent::FirstFrameReady: return "FirstFrameReady";
    case MediaPlayerEvent::FinishedPlaying: return "FinishedPlaying";
    case MediaPlayerEvent::Closing: return "Closing";
    case MediaPlayerEvent::Error: return "Error";
    case MediaPlayerEvent::StartedSeeking: return "StartedSeeking";
    case MediaPlayerEvent::FinishedSeeking: return "FinishedSeeking";
    case MediaPlayerEvent::StartedBuffering: return "StartedBuffering";
    case MediaPlayerEvent::FinishedBuffering: return "FinishedBuffering";
  }
  return "Unknown";
}

const char* ToString(MediaErrorCode code) {
  switch (code) {
    case MediaErrorCode::None: return "None";
    case MediaErrorCode::LoadFailed: return "LoadFailed";
  }
  return "Unknown";
}

MediaPlayerCore::MediaPlayerCore(std::shared_ptr<AudioSink> sink)
    : sink_(sink ? std::move(sink) : std::make_shared<NullAudioSink>()) {}

MediaPlayerCore::~MediaPlayerCore() = default;

void MediaPlayerCore::Open(const std::string& source, bool autoPlay) {
  Close();
  source_ = source;
  open_ = true;
  autoPlay_ = autoPlay;
  // Opening settles like a seek to the start: ready once the first picture is in.
  seeking_ = true;
  decoder_ = std::make_unique<MediaDecoder>(source);
}

void MediaPlayerCore::Close() {
  if (!open_) return;
  decoder_.reset();
  sink_->Flush();
  // Volume, mute, loop and subtitles are the player's settings and outlive the media.
  source_.clear();
  info_ = {};
  open_ = infoKnown_ = failed_ = false;
  ready_ = playing_ = autoPlay_ = finished_ = false;
  seeking_ = buffering_ = false;
  pictureEnded_ = soundEnded_ = pictureAtTarget_ = false;
  serial_ = 0;
  seekTargetMs_ = positionMs_ = pictureEndMs_ = soundEndMs_ = 0;
  lastTick_.reset();
  playedLastTick_ = false;
  current_.reset();
  picture_.reset();
  convertingAhead_ = false;
  Raise(MediaPlayerEvent::Closing);
}

std::vector<MediaEvent> MediaPlayerCore::TakeEvents() { return std::exchange(events_, {}); }

void MediaPlayerCore::Raise(MediaPlayerEvent type, MediaErrorCode error) { events_.push_back({type, error}); }

void MediaPlayerCore::Fail() {
  failed_ = true;
  playing_ = false;
  seeking_ = false;
  decoder_.reset();
  Raise(MediaPlayerEvent::Error, MediaErrorCode::LoadFailed);
}

void MediaPlayerCore::Tick(double nowSeconds) {
  const double elapsedMs = lastTick_ && playedLastTick_ ? (nowSeconds - *lastTick_) * 1000 : 0;
  lastTick_ = nowSeconds;
  if (decoder_ && !infoKnown_) {
    switch (decoder_->state()) {
      case MediaDecoder::State::Opening: break;
      case MediaDecoder::State::Failed: Fail(); break;
      case MediaDecoder::State::Open:
        info_ = decoder_->info();
        infoKnown_ = true;
        if (info_.hasAudio) sink_->Begin(info_.audio);
        Raise(MediaPlayerEvent::MetaDataReady);
        break;
    }
  }
  if (decoder_ && infoKnown_) {
    if (seeking_) {
      if (SettleSeek()) Settled();
    } else if (playing_) {
      Advance(std::max(0.0, elapsedMs));
    }
  }
  playedLastTick_ = IsPlaying() && !seeking_;
  if (subtitles_) subtitleText_ = subtitles_->TextAt(std::llround(positionMs_));
}

void MediaPlayerCore::Settled() {
  seeking_ = false;
  if (ready_) {
    Raise(MediaPlayerEvent::FinishedSeeking);
    return;
  }
  // The first settling is the opening: nothing to show or hear means the media cannot be decoded.
  if (!pictureAtTarget_ && (!info_.hasAudio || soundEnded_)) {
    Log::Error("Could not decode video " + Log::Url(source_));
    Fail();
    return;
  }
  ready_ = true;
  Raise(MediaPlayerEvent::ReadyToPlay);
  if (current_) Raise(MediaPlayerEvent::FirstFrameReady);
  if (autoPlay_) {
    playing_ = true;
    Raise(MediaPlayerEvent::Started);
  }
}

bool MediaPlayerCore::SettleSeek() {
  auto& pictures = decoder_->pictures();
  // Settling may take several ticks; what was found in earlier ones has left the queues.
  bool pictureSettled = !info_.hasVideo || pictureEnded_ || pictureAtTarget_;
  while (!pictureSettled) {
    auto front = pictures.TryFront();
    if (!front) break;
    pictures.PopFront(front->serial);
    if (front->serial != serial_) continue;
    if (front->endOfStream) {
      pictureEnded_ = true;
      pictureSettled = true;
      break;
    }
    if (front->ptsMs + front->durationMs <= seekTargetMs_) continue;  // decoded on the way from the keyframe
    pictureEndMs_ = static_cast<double>(front->ptsMs + front->durationMs);
    current_ = std::move(front);
    picture_.reset();
    pictureAtTarget_ = pictureSettled = true;
    break;
  }
  auto& sounds = decoder_->sounds();
  bool soundSettled = !info_.hasAudio || soundEnded_;
  while (!soundSettled) {
    auto front = sounds.TryFront();
    if (!front) break;
    if (front->serial == serial_ && !front->endOfStream && front->ptsMs + front->durationMs > seekTargetMs_) {
      soundSettled = true;
      break;
    }
    sounds.PopFront(front->serial);
    if (front->serial == serial_ && front->endOfStream) {
      soundEnded_ = true;
      soundSettled = true;
      break;
    }
  }
  // With pictures, the picture at the target is what counts; sound alone has to have arrived.
  return pictureSettled && (pictureAtTarget_ || soundSettled);
}

void MediaPlayerCore::Advance(double elapsedMs) {
  double target = positionMs_ + elapsedMs;
  bool starving = false;
  if (info_.hasVideo && !pictureEnded_) {
    auto& pictures = decoder_->pictures();
    int taken = 0;
    bool haveNext = false;
    while (auto front = pictures.TryFront()) {
      if (front->serial == serial_ && !front->endOfStream && front->ptsMs > target) {
        haveNext = true;
        break;
      }
      pictures.PopFront(front->serial);
      if (front->serial != serial_) continue;
      if (front->endOfStream) {
        pictureEnded_ = true;
        break;
      }
      pictureEndMs_ = std::max(pictureEndMs_, static_cast<double>(front->ptsMs + front->durationMs));
      current_ = std::move(front);
      picture_.reset();
      ++taken;
    }
    if (taken > 0) {
      ++presentedFrames_;
      droppedFrames_ += taken - 1;
    }
    if (!pictureEnded_ && !haveNext && target > pictureEndMs_) {
      starving = true;
      target = std::max(positionMs_, pictureEndMs_);
    }
  }
  if (info_.hasAudio) {
    const bool haveNextSound = WriteSound(target);
    if (!info_.hasVideo && !soundEnded_ && !haveNextSound && target > soundEndMs_) {
      starving = true;
      target = std::max(positionMs_, soundEndMs_);
    }
  }
  if (starving != buffering_) {
    buffering_ = starving;
    Raise(starving ? MediaPlayerEvent::StartedBuffering : MediaPlayerEvent::FinishedBuffering);
  }
  positionMs_ = target;
  const bool picturesDone = !info_.hasVideo || pictureEnded_;
  const bool soundDone = !info_.hasAudio || soundEnded_;
  if (picturesDone && soundDone) {
    const double end = std::max(pictureEndMs_, soundEndMs_);
    if (positionMs_ >= end) {
      positionMs_ = end;
      Finish();
    }
  }
}

bool MediaPlayerCore::WriteSound(double untilMs) {
  auto& sounds = decoder_->sounds();
  const float gain = muted_ ? 0.0f : volume_;
  std::vector<float> scaled;
  while (auto front = sounds.TryFront()) {
    if (front->serial == serial_ && !front->endOfStream && front->ptsMs > untilMs) return true;
    sounds.PopFront(front->serial);
    if (front->serial != serial_) continue;
    if (front->endOfStream) {
      soundEnded_ = true;
      return false;
    }
    const double end = static_cast<double>(front->ptsMs + front->durationMs);
    soundEndMs_ = std::max(soundEndMs_, end);
    if (end < positionMs_ - kLateSoundMs || info_.audio.channels <= 0) continue;
    const float* samples = front->samples.data();
    if (gain != 1.0f) {
      scaled.resize(front->samples.size());
      std::transform(front->samples.begin(), front->samples.end(), scaled.begin(), [&](float s) { return s * gain; });
      samples = scaled.data();
    }
    sink_->Write(samples, front->samples.size() / static_cast<size_t>(info_.audio.channels));
  }
  return false;
}

void MediaPlayerCore::Finish() {
  if (loop) {
    StartSeek(0, false);
    return;
  }
  finished_ = true;
  playing_ = false;
  sink_->Flush();
  Raise(MediaPlayerEvent::FinishedPlaying);
}

void MediaPlayerCore::StartSeek(double positionMs, bool announce) {
  ++serial_;
  decoder_->Seek(std::llround(positionMs), serial_);
  seeking_ = true;
  seekTargetMs_ = positionMs_ = positionMs;
  pictureEndMs_ = soundEndMs_ = positionMs;
  pictureEnded_ = soundEnded_ = pictureAtTarget_ = false;
  finished_ = false;
  sink_->Flush();
  if (buffering_) {
    buffering_ = false;
    Raise(MediaPlayerEvent::FinishedBuffering);
  }
  if (announce && ready_) Raise(MediaPlayerEvent::StartedSeeking);
}

void MediaPlayerCore::Play() {
  if (!open_ || failed_) return;
  autoPlay_ = true;  // starts by itself once ready
  if (!ready_ || playing_) return;
  if (finished_) StartSeek(0, false);
  playing_ = true;
  Raise(MediaPlayerEvent::Started);
}

void MediaPlayerCore::Pause() {
  autoPlay_ = false;
  if (!playing_) return;
  playing_ = false;
  sink_->Flush();
}

void MediaPlayerCore::Stop() { Pause(); }

void MediaPlayerCore::Seek(double positionMs) {
  if (!decoder_ || failed_ || !std::isfinite(positionMs)) return;
  positionMs = std::max(0.0, positionMs);
  if (info_.durationMs > 0) positionMs = std::min(positionMs, static_cast<double>(info_.durationMs));
  StartSeek(positionMs, true);
}

void MediaPlayerCore::SetVolume(float gain) { volume_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }

std::shared_ptr<const Texture> MediaPlayerCore::Picture() {
  // Whoever reads pictures once reads them every frame: let the decoder convert them from now on.
  if (decoder_ && !convertingAhead_) {
    decoder_->ConvertPicturesAhead();
    convertingAhead_ = true;
  }
  if (!current_) return nullptr;
  if (current_->texture) return current_->texture;
  if (!picture_ && current_->frame) picture_ = converter_.Convert(*current_->frame);
  return picture_;
}

bool MediaPlayerCore::EnableSubtitles(const std::string& path) {
  subtitles_ = Subtitles::LoadSrtFile(path);
  subtitleText_.clear();
  if (!subtitles_) {
    Log::Warning("Could not read subtitles " + path);
    return false;
  }
  subtitleText_ = subtitles_->TextAt(std::llround(positionMs_));
  return true;
}

void MediaPlayerCore::DisableSubtitles() {
  subtitles_.reset();
  subtitleText_.clear();
}

}  // namespace engine
