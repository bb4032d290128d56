// The media player component and its events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/player_core.h"

namespace engine {

class MediaPlayer;

// The player's event stream; listeners are called on the main thread, in the frame's Update.
class MediaPlayerEvents {
 public:
  using Handler = std::function<void(MediaPlayer& player, MediaPlayerEvent type, MediaErrorCode error)>;

  // The id removes the listener again.
  int AddListener(Handler handler);
  void RemoveListener(int id);
  size_t listenerCount() const { return handlers_.size(); }
  void Raise(MediaPlayer& player, MediaPlayerEvent type, MediaErrorCode error);

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

// A video player in the scene: opens a file path, an http(s) URL or an HLS playlist and plays it
// on the engine's unscaled clock. Decoding runs on its own threads; the state read here is the
// state of this frame. Without a sink of its own it plays into the engine's sound device, and without one
// into a null sink.
class MediaPlayer : public Component {
 public:
  explicit MediaPlayer(std::shared_ptr<AudioSink> sink = nullptr);

  // Settings, read when media is opened.
  bool loop = false;
  StereoPacking stereoPacking = StereoPacking::None;

  void OpenMedia(const std::string& pathOrUrl, bool autoPlay = true);
  void CloseMedia();

  // True from OpenMedia until CloseMedia: the player can be asked to play, pause or seek.
  bool HasControl() const { return core_.HasMedia(); }
  bool IsReady() const { return core_.IsReady(); }
  bool IsFinished() const { return core_.IsFinished(); }
  bool IsPlaying() const { return core_.IsPlaying(); }
  bool IsPaused() const { return core_.IsPaused(); }
  bool IsBuffering() const { return core_.IsBuffering(); }
  double PositionMs() const { return core_.PositionMs(); }
  // 0 until the media says how long it is.
  double DurationMs() const { return core_.DurationMs(); }

  void Play() { core_.Play(); }
  void Pause() { core_.Pause(); }
  // Keeps the media open at its position, as Pause does.
  void Stop() { core_.Stop(); }
  void SeekMs(double positionMs) { core_.Seek(positionMs); }

  // A gain from 0 (silent) to 1 (full).
  float Volume() const { return core_.Volume(); }
  void SetVolume(float gain) { core_.SetVolume(gain); }
  bool IsMuted() const { return core_.IsMuted(); }
  void SetMuted(bool muted) { core_.SetMuted(muted); }

  // The current picture (null before the first one) and the part of it each eye sees.
  std::shared_ptr<const Texture> CurrentTexture() { return core_.Picture(); }
  // The current picture as decoded, uploaded by the window without converting it on the CPU.
  const DecodedPicture* DecodedCurrent() const { return core_.DecodedCurrent(); }
  TextureRect EyeRect(const Texture& picture, Eye eye) const { return engine::EyeRect(picture, openedPacking_, eye); }

  // From an SRT file; false (and subtitles off) when it cannot be read.
  bool EnableSubtitles(const std::string& path) { return core_.EnableSubtitles(path); }
  void DisableSubtitles() { core_.DisableSubtitles(); }
  // The subtitle text at the position, empty when none shows.
  const std::string& SubtitleText() const { return core_.SubtitleText(); }

  MediaPlayerEvents& Events() { return events_; }
  const MediaPlayerCore& core() const { return core_; }

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  MediaPlayerCore core_;
  MediaPlayerEvents events_;
  StereoPacking openedPacking_ = StereoPacking::None;
};

}  // namespace engine
