/*
 * Plays media by draining, on the ticking thread, the queues of pictures and sound that a decoder
 * fills. Open makes the decoder; each Tick then looks at its state, settles a pending seek or
 * advances the position, and last checks for a stall and for a change of rendition. Opening,
 * seeking, looping and reopening all settle through SettleSeek and Settled. The number in serial_
 * ties queue entries to the latest seek, and entries with another number are thrown away. Fail and
 * Release drop decoder_, so whatever runs after them has to test it again.
 */
#include "engine/media/player_core.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/media/rendition_choice.h"

namespace engine {
namespace {

// Sound that reaches the sink this late (after a seek, a stall) is dropped instead of played.
constexpr double kLateSoundMs = 200;
// Seconds of the clock between two changes of rendition, so that one rate does not swing it to and fro.
constexpr double kSwitchIntervalSeconds = 2;

// With position 0, rfind can match only at the very start, so a path with such text further in
// still counts as a file.
bool IsNetworkSource(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

}  // namespace

// There is no default case, so a compiler that checks switches over enums can point out an event
// left out here. The last return serves values outside the enum.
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

// A null sink is replaced by a silent one, so sink_ is never null and the methods below use it
// without a test.
MediaPlayerCore::MediaPlayerCore(std::shared_ptr<AudioSink> sink)
    : sink_(sink ? std::move(sink) : std::make_shared<NullAudioSink>()) {}

MediaPlayerCore::~MediaPlayerCore() = default;

// Returns before anything is known about the source: success and failure both show in later ticks.
// Close leaves serial_ at 0, and no Seek is sent for an opening, so the first pictures and sound
// are accepted under that number.
void MediaPlayerCore::Open(const std::string& source, bool autoPlay) {
  Close();
  source_ = source;
  open_ = true;
  autoPlay_ = autoPlay;
  // Opening settles like a seek to the start: ready once the first picture is in.
  seeking_ = true;
  network_ = IsNetworkSource(source);
  decoder_ = MakeDecoder(source, true);
}

// Opening, reopening and switching all get their decoder here, so each starts from the last
// measured rate. followMaster is true for the address given to Open and false for the playlist of
// a rendition already chosen.
std::unique_ptr<MediaDecoder> MediaPlayerCore::MakeDecoder(const std::string& url, bool followMaster) const {
  MediaDecoder::Streaming streaming;
  streaming.timeoutSeconds = stallTimeoutSeconds;
  streaming.followMaster = followMaster;
  streaming.bitsPerSecond = lastBitsPerSecond_;
  auto decoder = std::make_unique<MediaDecoder>(url, MediaDecoder::Limits{}, streaming);
  // Without this, a switch or a reopening would put the conversion back on the thread that calls
  // Picture.
  if (convertingAhead_) decoder->ConvertPicturesAhead();
  return decoder;
}

std::string MediaPlayerCore::PlayingUrl() const {
  if (info_.rendition >= 0) return info_.renditions[static_cast<size_t>(info_.rendition)].url;
  return source_;
}

// Does nothing without media, so Open raises Closing only when it replaces something. Events not
// yet taken stay in the list, with Closing behind them.
void MediaPlayerCore::Close() {
  if (!open_) return;
  switching_.reset();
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
  // With no last tick, the first tick of the next media counts no elapsed time, however long the
  // player stood closed.
  lastTick_.reset();
  playedLastTick_ = false;
  network_ = released_ = reopening_ = false;
  waitingSince_.reset();
  waitedForUntilMs_ = 0;
  switchRendition_ = -1;
  // Far enough in the past that the first switch of the next stream does not wait for the switch
  // interval.
  lastSwitchAt_ = -1e9;
  current_.reset();
  picture_.reset();
  convertingAhead_ = false;
  Raise(MediaPlayerEvent::Closing);
}

std::vector<MediaEvent> MediaPlayerCore::TakeEvents() { return std::exchange(events_, {}); }

void MediaPlayerCore::Raise(MediaPlayerEvent type, MediaErrorCode error) { events_.push_back({type, error}); }

// The media stays open with its position and last picture, but Play and Seek refuse it until Close
// or Open resets failed_.
void MediaPlayerCore::Fail() {
  failed_ = true;
  playing_ = false;
  seeking_ = false;
  switching_.reset();
  decoder_.reset();
  Raise(MediaPlayerEvent::Error, MediaErrorCode::LoadFailed);
}

void MediaPlayerCore::Tick(double nowSeconds) {
  // Time counts only if the previous tick ended in playing, so time spent paused or seeking is not
  // caught up later. Ticks 0.02 s apart move the position by 20 ms.
  const double elapsedMs = lastTick_ && playedLastTick_ ? (nowSeconds - *lastTick_) * 1000 : 0;
  lastTick_ = nowSeconds;
  if (decoder_) {
    // A reopened stream can fail to open as the first opening can.
    switch (decoder_->state()) {
      case MediaDecoder::State::Opening: break;
      case MediaDecoder::State::Failed: Fail(); break;
      case MediaDecoder::State::Open:
        // A reopened decoder may sit on a single rendition. Keeping the info of the first opening
        // preserves the list of renditions, and the sink is begun and MetaDataReady raised once
        // per media.
        if (infoKnown_) break;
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
  if (decoder_) CheckStall(nowSeconds);
  if (decoder_ && ready_ && !seeking_) Adapt(nowSeconds);
  const bool settled = std::exchange(settledThisTick_, false);
  playedLastTick_ = IsPlaying() && !seeking_ && !settled;
  // Runs while paused or released too, so the text follows a seek on the next tick, even before
  // the picture has arrived.
  if (subtitles_) subtitleText_ = subtitles_->TextAt(std::llround(positionMs_));
}

void MediaPlayerCore::Settled() {
  seeking_ = false;
  settledThisTick_ = true;
  const bool reopened = std::exchange(reopening_, false);
  if (ready_) {
    if (!reopened) Raise(MediaPlayerEvent::FinishedSeeking);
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
  // Media with sound alone has no current_ and so gets no first frame event.
  if (current_) Raise(MediaPlayerEvent::FirstFrameReady);
  // Play and Pause change autoPlay_ during the opening, so the latest call decides here, not the
  // argument of Open.
  if (autoPlay_) {
    playing_ = true;
    Raise(MediaPlayerEvent::Started);
  }
}

// Takes what is queued and never waits: a queue that runs dry is tried again on the next tick.
// Pictures and sound before the target are discarded on the way.
bool MediaPlayerCore::SettleSeek() {
  auto& pictures = decoder_->pictures();
  // Settling may take several ticks; what was found in earlier ones has left the queues.
  bool pictureSettled = !info_.hasVideo || pictureEnded_ || pictureAtTarget_;
  while (!pictureSettled) {
    auto front = pictures.TryFront();
    if (!front) break;
    pictures.PopFront(front->serial);
    // Left over from before the latest seek.
    if (front->serial != serial_) continue;
    if (front->endOfStream) {
      pictureEnded_ = true;
      pictureSettled = true;
      break;
    }
    // The picture wanted is the one still showing at the target. For a target of 1000, one lasting
    // from 967 to 1000 is passed over, and one from 990 to 1023 is taken.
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
    // Sound that reaches past the target is only looked at. It stays queued for WriteSound to send
    // once playing goes on.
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

// Moves the position and takes what is due by then. From 1000 with 100 ms elapsed, pictures at
// 1033, 1066 and 1099 are taken and one at 1132 stays queued. The one at 1099 becomes current_,
// which counts as one presented and two dropped.
void MediaPlayerCore::Advance(double elapsedMs) {
  // Once waiting, the position stands until enough is read ahead, not picture by picture.
  if (buffering_ && !EnoughBuffered()) return;
  double target = positionMs_ + elapsedMs;
  bool starving = false;
  if (info_.hasVideo && !pictureEnded_) {
    auto& pictures = decoder_->pictures();
    int taken = 0;
    bool haveNext = false;
    while (auto front = pictures.TryFront()) {
      // A later picture in the queue shows that data has arrived, so a gap between two pictures is
      // not mistaken for starving.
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
    // With nothing queued, the position goes only as far as the last picture lasts: a target of
    // 1100 with pictures up to 1050 becomes 1050. The max keeps it from moving back.
    if (!pictureEnded_ && !haveNext && target > pictureEndMs_) {
      starving = true;
      target = std::max(positionMs_, pictureEndMs_);
    }
  }
  if (info_.hasAudio) {
    // Comes after the target has been held back, so sound does not run ahead of missing pictures.
    // Late sound holds the position only where there are no pictures.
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
  // Taking the last entry is not yet the end. With pictures up to 3000 and sound up to 3020, the
  // position runs on and stops at exactly 3020.
  if (picturesDone && soundDone) {
    const double end = std::max(pictureEndMs_, soundEndMs_);
    if (positionMs_ >= end) {
      positionMs_ = end;
      ReachEnd();
    }
  }
}

// Sends all sound that starts by untilMs. True means later sound is already queued; false means
// the queue ran dry or the sound has ended, which soundEnded_ tells apart.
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
    // At position 5000, a piece ending at 4700 is dropped, yet soundEndMs_ has already moved, as
    // the data did arrive. The channel test also guards the division below.
    if (end < positionMs_ - kLateSoundMs || info_.audio.channels <= 0) continue;
    const float* samples = front->samples.data();
    // Muting scales to zero instead of skipping the write, so the sink gets the same number of
    // frames. At full volume the samples go out without a copy.
    if (gain != 1.0f) {
      scaled.resize(front->samples.size());
      std::transform(front->samples.begin(), front->samples.end(), scaled.begin(), [&](float s) { return s * gain; });
      samples = scaled.data();
    }
    sink_->Write(samples, front->samples.size() / static_cast<size_t>(info_.audio.channels));
  }
  return false;
}

void MediaPlayerCore::ReachEnd() {
  if (!decoder_->WasCut()) {
    Finish();
    return;
  }
  Log::Error("Video " + Log::Url(source_) + " broke off before its end");
  Fail();
}

// At position 4000 with resumeBufferMs at 1000, reading must have reached 5000. The other two
// conditions matter near the end and with a full queue, where that distance may never be reached.
bool MediaPlayerCore::EnoughBuffered() const {
  const BufferState buffered = decoder_->Buffered();
  // This state describes the timeline before the latest seek and says nothing about the new
  // position.
  if (buffered.serial != serial_) return false;
  return buffered.ended || buffered.full || static_cast<double>(buffered.untilMs) - positionMs_ >= resumeBufferMs;
}

double MediaPlayerCore::BufferedAheadMs() const {
  if (!decoder_) return 0;
  const BufferState buffered = decoder_->Buffered();
  if (buffered.serial != serial_) return 0;
  return std::max(0.0, static_cast<double>(buffered.untilMs) - positionMs_);
}

// Pausing while buffering stops the watch, but a seek is watched even when paused. With the
// default of 10 s, a wait whose read position last changed at clock 100 fails at 110.
void MediaPlayerCore::CheckStall(double nowSeconds) {
  const bool waiting = !infoKnown_ || seeking_ || (buffering_ && playing_);
  if (!waiting) {
    waitingSince_.reset();
    return;
  }
  // Data arriving, however slowly, is no stall.
  const int64_t reached = decoder_->Buffered().untilMs;
  if (!waitingSince_ || reached != waitedForUntilMs_) {
    waitingSince_ = nowSeconds;
    waitedForUntilMs_ = reached;
    return;
  }
  if (nowSeconds - *waitingSince_ < stallTimeoutSeconds) return;
  Log::Error("Video " + Log::Url(source_) + " stalled: no data for " + std::to_string(std::lround(stallTimeoutSeconds)) +
             " s");
  Fail();
}

// Drops only the decoders. Position, picture and info_ stay, which is what Reopen builds on.
void MediaPlayerCore::Release() {
  switching_.reset();
  decoder_.reset();
  waitingSince_.reset();
  released_ = true;
}

void MediaPlayerCore::Reopen() {
  released_ = false;
  decoder_ = MakeDecoder(PlayingUrl(), info_.rendition < 0);
  // Settles at the kept position like a seek, but as nothing the user asked for.
  StartSeek(finished_ ? 0 : positionMs_, false);
  // Has to follow StartSeek, which clears the flag.
  reopening_ = true;
}

// Runs at most one switch at a time. While one is under way, the old rendition plays on until the
// position reaches the target and the new decoder is ready; if that decoder fails, playback simply
// stays where it is.
void MediaPlayerCore::Adapt(double nowSeconds) {
  if (info_.renditions.size() < 2) return;
  if (switching_) {
    if (switching_->state() == MediaDecoder::State::Failed) {
      Log::Warning("Video " + Log::Url(source_) + " keeps its rendition: the other one did not open");
      switching_.reset();
    } else if (positionMs_ >= switchTargetMs_ && SwitchReady()) {
      CompleteSwitch();
    }
    return;
  }
  const double rate = decoder_->MeasuredBitsPerSecond();
  // A rate of zero does not overwrite the last useful one, which later decoders start from.
  if (rate > 0) lastBitsPerSecond_ = rate;
  if (nowSeconds - lastSwitchAt_ < kSwitchIntervalSeconds) return;
  RenditionState state;
  for (const auto& r : info_.renditions) state.bandwidths.push_back(r.bandwidth);
  const BufferState buffered = decoder_->Buffered();
  state.current = info_.rendition;
  state.measuredBitsPerSecond = rate;
  state.buffering = buffering_;
  state.bufferedAheadMs = BufferedAheadMs();
  state.bufferFull = buffered.full;
  const auto next = NextRendition(state);
  if (!next) return;
  // Down at once, as playback waits anyway; up where what is read already ends, so nothing stops.
  switchTargetMs_ = buffering_ ? positionMs_ : std::max(positionMs_, static_cast<double>(buffered.untilMs));
  switchRendition_ = *next;
  // The number the new decoder's entries carry and that serial_ takes on in CompleteSwitch. A seek
  // before then drops switching_, so the number is free again.
  switchSerial_ = serial_ + 1;
  switching_ = MakeDecoder(info_.renditions[static_cast<size_t>(*next)].url, false);
  switching_->Seek(std::llround(switchTargetMs_), switchSerial_);
  lastSwitchAt_ = nowSeconds;
  Log::Info("Video " + Log::Url(source_) + " switches to rendition " + std::to_string(*next) + " at " +
            std::to_string(std::llround(rate / 1000)) + " kbit/s");
}

// Discards what ends by the target and leaves the first entry beyond it queued for Advance. An end
// of stream counts as ready too, or a switch close to the end would never complete.
bool MediaPlayerCore::SwitchReady() {
  if (switching_->state() != MediaDecoder::State::Open) return false;
  // What lies before the target was played from the other rendition.
  auto& sounds = switching_->sounds();
  while (auto front = sounds.TryFront()) {
    if (front->serial == switchSerial_ && (front->endOfStream || front->ptsMs + front->durationMs > switchTargetMs_)) break;
    sounds.PopFront(front->serial);
  }
  if (!switching_->info().hasVideo) return sounds.TryFront().has_value();
  auto& pictures = switching_->pictures();
  while (auto front = pictures.TryFront()) {
    if (front->serial == switchSerial_ && (front->endOfStream || front->ptsMs + front->durationMs > switchTargetMs_)) return true;
    pictures.PopFront(front->serial);
  }
  return false;
}

// The position and current_ stay, so the old picture shows until Advance takes one from the new
// decoder, and no seek events are raised.
void MediaPlayerCore::CompleteSwitch() {
  const MediaInfo next = switching_->info();
  decoder_ = std::move(switching_);  // the other rendition's reads end here
  serial_ = switchSerial_;
  info_.width = next.width;
  info_.height = next.height;
  info_.frameRate = next.frameRate;
  info_.rendition = switchRendition_;
  // An end seen in the old decoder does not hold for the new one. Starving is measured from the
  // current position again.
  pictureEnded_ = soundEnded_ = false;
  pictureEndMs_ = soundEndMs_ = positionMs_;
}

// When looping, playing_ stays true, so playback goes on by itself once the seek to the start has
// settled.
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

// Needs a decoder. The position jumps to the target at once, and setting both ends to it lets a
// seek to the very end finish without another picture.
void MediaPlayerCore::StartSeek(double positionMs, bool announce) {
  switching_.reset();
  reopening_ = false;
  // Raised before the decoder is told, so everything queued so far no longer matches.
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
  if (released_) Reopen();
  autoPlay_ = true;  // starts by itself once ready
  if (!ready_ || playing_) return;
  // After a Reopen this is already false, as its StartSeek has gone back to the start.
  if (finished_) StartSeek(0, false);
  playing_ = true;
  Raise(MediaPlayerEvent::Started);
}

// Clearing autoPlay_ also holds back media that is still opening. The flush silences sound the
// sink has been given but not yet played.
void MediaPlayerCore::Pause() {
  autoPlay_ = false;
  if (!playing_) return;
  playing_ = false;
  sink_->Flush();
}

void MediaPlayerCore::Stop() {
  Pause();
  // A file holds no connection; a stream lets go of it.
  if (network_ && decoder_ && !failed_) Release();
}

// The position is limited to the duration once that is known; until then only the lower bound
// applies. After a Reopen, the second StartSeek clears reopening_, so this seek does report its
// end.
void MediaPlayerCore::Seek(double positionMs) {
  if (!open_ || failed_ || !std::isfinite(positionMs)) return;
  if (released_) Reopen();
  if (!decoder_) return;
  positionMs = std::max(0.0, positionMs);
  if (info_.durationMs > 0) positionMs = std::min(positionMs, static_cast<double>(info_.durationMs));
  StartSeek(positionMs, true);
}

// Clamping would let NaN through, hence the test; an infinite gain also becomes 0, not 1.
void MediaPlayerCore::SetVolume(float gain) { volume_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }

std::shared_ptr<const Texture> MediaPlayerCore::Picture() {
  // Whoever reads pictures once reads them every frame: let the decoder convert them from now on.
  if (decoder_ && !convertingAhead_) {
    decoder_->ConvertPicturesAhead();
    convertingAhead_ = true;
  }
  if (!current_) return nullptr;
  if (current_->texture) return current_->texture;
  // Serves pictures decoded before converting ahead began. The result is kept until current_
  // changes, so repeated calls convert once.
  if (!picture_ && current_->frame) picture_ = converter_.Convert(*current_->frame);
  return picture_;
}

// Works without media too. The text is set at once, so it is right even before the next tick.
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
