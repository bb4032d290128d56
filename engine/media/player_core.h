// The presentation side of the media player, free of the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/audio_sink.h"
#include "engine/media/decoder.h"
#include "engine/media/picture.h"
#include "engine/media/subtitles.h"

namespace engine {

enum class MediaPlayerEvent {
  MetaDataReady,
  ReadyToPlay,
  Started,
  FirstFrameReady,
  FinishedPlaying,
  Closing,
  Error,
  StartedSeeking,
  FinishedSeeking,
  StartedBuffering,
  FinishedBuffering,
};

enum class MediaErrorCode { None, LoadFailed };

const char* ToString(MediaPlayerEvent type);
const char* ToString(MediaErrorCode code);

struct MediaEvent {
  MediaPlayerEvent type;
  MediaErrorCode error = MediaErrorCode::None;
};

// The presentation side of a media player, free of the scene: it owns a decoder, moves a playback
// position along the clock it is ticked with and takes from the decoder's queues what is due.
// Everything is read and called on one thread; Tick once per frame with a monotonic time in seconds.
// When the data for the position has not arrived yet (a slow stream), the position stands still
// and the player is buffering until enough has arrived again. A stream that gets no data for the
// stall time-out, or breaks off before its end, fails. An HLS stream with several renditions plays
// the one the measured rate carries, and switches as the rate changes.
class MediaPlayerCore {
 public:
  explicit MediaPlayerCore(std::shared_ptr<AudioSink> sink = std::make_shared<NullAudioSink>());
  ~MediaPlayerCore();
  MediaPlayerCore(const MediaPlayerCore&) = delete;
  MediaPlayerCore& operator=(const MediaPlayerCore&) = delete;

  bool loop = false;
  // Seconds of the clock without data, while opening, seeking or buffering, after which the media fails.
  double stallTimeoutSeconds = 10;
  // Buffering ends once this much is read beyond the position (or reading waits for room, or ended).
  double resumeBufferMs = 1000;

  void Open(const std::string& source, bool autoPlay);
  void Close();
  void Tick(double nowSeconds);
  // Events raised since the last call, in order.
  std::vector<MediaEvent> TakeEvents();

  bool HasMedia() const { return open_; }
  bool IsReady() const { return ready_; }
  bool IsFinished() const { return finished_; }
  bool IsPlaying() const { return ready_ && playing_; }
  bool IsPaused() const { return ready_ && !playing_; }
  bool IsBuffering() const { return buffering_; }
  bool IsSeeking() const { return ready_ && seeking_; }
  bool HasFailed() const { return failed_; }
  double PositionMs() const { return positionMs_; }
  double DurationMs() const { return static_cast<double>(info_.durationMs); }
  const MediaInfo& info() const { return info_; }

  void Play();
  void Pause();
  // Like Pause, and a network stream lets go of its connection; Play or Seek reopens it at the position.
  void Stop();
  void Seek(double positionMs);

  float Volume() const { return volume_; }
  void SetVolume(float gain);
  bool IsMuted() const { return muted_; }
  void SetMuted(bool muted) { muted_ = muted; }

  // The picture at the position, converted when first asked for; null before the first picture.
  std::shared_ptr<const Texture> Picture();
  // The picture at the position as decoded (planes in the decoder's format), for a GPU to convert;
  // null before the first picture.
  const DecodedPicture* DecodedCurrent() const { return current_ ? &*current_ : nullptr; }

  // False (and subtitles off) when the file cannot be read.
  bool EnableSubtitles(const std::string& path);
  void DisableSubtitles();
  const std::string& SubtitleText() const { return subtitleText_; }

  int64_t presentedFrames() const { return presentedFrames_; }
  int64_t droppedFrames() const { return droppedFrames_; }
  // What is read beyond the position on the current timeline, in milliseconds.
  double BufferedAheadMs() const;
  // True while a network stream is held open (false after Stop, until it reopens).
  bool HoldsStream() const { return decoder_ != nullptr; }

 private:
  void Raise(MediaPlayerEvent type, MediaErrorCode error = MediaErrorCode::None);
  void Fail();
  void StartSeek(double positionMs, bool announce);
  // True once the queues hold what the seek target (or the opening) needs.
  bool SettleSeek();
  void Settled();
  void Advance(double elapsedMs);
  bool WriteSound(double untilMs);
  void Finish();
  // Ends at the end of what was received: the end of the media, or a failure when the stream broke off.
  void ReachEnd();
  void CheckStall(double nowSeconds);
  bool EnoughBuffered() const;
  std::unique_ptr<MediaDecoder> MakeDecoder(const std::string& url, bool followMaster) const;
  // The address playing now: the rendition's playlist for a stream with several.
  std::string PlayingUrl() const;
  void Release();
  void Reopen();
  void Adapt(double nowSeconds);
  // True once the switching decoder holds the picture at its target.
  bool SwitchReady();
  void CompleteSwitch();

  std::shared_ptr<AudioSink> sink_;
  std::unique_ptr<MediaDecoder> decoder_;
  std::string source_;
  bool network_ = false;
  bool released_ = false;   // stopped: the decoder let go, the position and picture kept
  bool reopening_ = false;  // settling after a reopen, which is no seek of the user's
  std::optional<double> waitingSince_;
  int64_t waitedForUntilMs_ = 0;  // how far reading had got when the wait was last seen to move
  // A switch of rendition: a second decoder on the new one, taken over at the target position.
  std::unique_ptr<MediaDecoder> switching_;
  int switchRendition_ = -1;
  int switchSerial_ = 0;
  double switchTargetMs_ = 0;
  double lastSwitchAt_ = -1e9;
  double lastBitsPerSecond_ = 0;  // outlives the media: the next stream starts where this one could
  MediaInfo info_;
  bool open_ = false, infoKnown_ = false, failed_ = false;
  bool ready_ = false, playing_ = false, autoPlay_ = false, finished_ = false;
  bool seeking_ = false, buffering_ = false;
  bool pictureEnded_ = false, soundEnded_ = false;
  bool pictureAtTarget_ = false;  // the picture at the seek target (or the start) has been taken
  int serial_ = 0;
  double seekTargetMs_ = 0, positionMs_ = 0;
  double pictureEndMs_ = 0, soundEndMs_ = 0;  // how far the taken pictures and sound of this timeline reach
  std::optional<double> lastTick_;
  bool playedLastTick_ = false;
  // A picture was settled on (opening or seeking) in this tick: the time until the next tick is the
  // frame that first shows it, which the position does not count, so a slow first draw drops nothing.
  bool settledThisTick_ = false;
  std::optional<DecodedPicture> current_;
  std::shared_ptr<const Texture> picture_;  // current_ as RGBA, when it was not converted ahead
  bool convertingAhead_ = false;
  PictureConverter converter_;
  float volume_ = 1;
  bool muted_ = false;
  std::optional<Subtitles> subtitles_;
  std::string subtitleText_;
  std::vector<MediaEvent> events_;
  int64_t presentedFrames_ = 0, droppedFrames_ = 0;
};

}  // namespace engine
