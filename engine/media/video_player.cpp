/*
 * Adds a url, frame arithmetic and text error messages to the base media player. Prepare and Play
 * both open through OpenMedia, whose second argument says whether to start playing; HasControl
 * decides whether an open is needed at all. Frame numbers are worked out from milliseconds and the
 * frame rate in the core's info, so nothing here counts frames.
 */
#include "engine/media/video_player.h"

#include <cmath>
#include <stdexcept>

#include "engine/data/fields.h"

namespace engine {

void VideoPlayer::Awake() {
  Events().AddListener([this](MediaPlayer&, MediaPlayerEvent type, MediaErrorCode error) {
    if (type != MediaPlayerEvent::Error) return;
    const std::string message = std::string("Video player error: ") + engine::ToString(error);
    auto handlers = errorHandlers_;  // a handler may remove itself
    for (auto& [id, handler] : handlers) handler(*this, message);
  });
}

void VideoPlayer::Prepare() {
  if (!HasControl()) OpenMedia(url, false);
}

void VideoPlayer::Play() {
  if (HasControl()) {
    MediaPlayer::Play();
  } else {
    OpenMedia(url, true);
  }
}

float VideoPlayer::frameRate() const { return static_cast<float>(core().info().frameRate); }

std::int64_t VideoPlayer::frame() const {
  const double rate = core().info().frameRate;
  if (!HasControl() || !IsReady() || rate <= 0) return -1;
  // The small addend keeps a position a hair below a whole frame from being floored to the one
  // before: 1000 ms at 30 frames a second gives 30 even if the product is 29.9999999.
  return static_cast<std::int64_t>(std::floor(PositionMs() * rate / 1000.0 + 1e-6));
}

std::uint64_t VideoPlayer::frameCount() const {
  const double rate = core().info().frameRate;
  if (!HasControl() || rate <= 0 || DurationMs() <= 0) return 0;
  return static_cast<std::uint64_t>(std::llround(DurationMs() * rate / 1000.0));
}

std::uint16_t VideoPlayer::controlledAudioTrackCount() const { return HasControl() && core().info().hasAudio ? 1 : 0; }

void VideoPlayer::SetDirectAudioVolume(std::uint16_t trackIndex, float volume) {
  // The count is 0 or 1, so only index 0 can pass.
  if (trackIndex >= controlledAudioTrackCount()) {
    throw std::out_of_range("The video has no sound track " + std::to_string(trackIndex));
  }
  SetVolume(volume);
}

int VideoPlayer::AddErrorListener(ErrorHandler handler) {
  errorHandlers_.emplace_back(nextErrorId_, std::move(handler));
  return nextErrorId_++;
}

void VideoPlayer::RemoveErrorListener(int id) {
  std::erase_if(errorHandlers_, [id](const auto& entry) { return entry.first == id; });
}

void VideoPlayer::Fields(FieldVisitor& visitor) {
  MediaPlayer::Fields(visitor);
  visitor.Field("url", url);
}

}  // namespace engine
