// The engine's own video player: the media player seen in frames, with a prepare step and error messages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/player.h"

namespace engine {

// Plays `url` as the media player does and counts in frames of the video's frame rate. Prepare opens
// without playing; Play opens and plays when nothing is open yet.
class VideoPlayer : public MediaPlayer {
 public:
  using ErrorHandler = std::function<void(VideoPlayer& source, const std::string& message)>;

  std::string url;

  void Prepare();
  bool isPrepared() const { return IsReady(); }
  void Play();

  // The frame shown now (-1 before a picture is known) and how many the video has (0 while unknown).
  std::int64_t frame() const;
  std::uint64_t frameCount() const;
  float frameRate() const;

  // Sound tracks whose volume the player sets directly.
  std::uint16_t controlledAudioTrackCount() const;
  // Throws std::out_of_range for a track the video does not have.
  void SetDirectAudioVolume(std::uint16_t trackIndex, float volume);

  // The id removes the listener again.
  int AddErrorListener(ErrorHandler handler);
  void RemoveErrorListener(int id);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;

 private:
  std::vector<std::pair<int, ErrorHandler>> errorHandlers_;
  int nextErrorId_ = 1;
};

}  // namespace engine
