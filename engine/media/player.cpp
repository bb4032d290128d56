/*
 * Connects the player core to the scene's component life cycle. Each Update passes on the loop
 * setting, ticks the core on the unscaled clock and then raises the events the core collected, so
 * listeners see the state after the tick. Closing or destroying the component closes the core.
 */
#include "engine/media/player.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/media/audio_output.h"

namespace engine {

int MediaPlayerEvents::AddListener(Handler handler) {
  const int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void MediaPlayerEvents::RemoveListener(int id) {
  std::erase_if(handlers_, [&](const auto& entry) { return entry.first == id; });
}

void MediaPlayerEvents::Raise(MediaPlayer& player, MediaPlayerEvent type, MediaErrorCode error) {
  // A listener may add or remove listeners; the ones present when the event was raised hear it.
  const auto handlers = handlers_;
  for (const auto& [id, handler] : handlers) {
    // Checked against the live list before each call, so a listener removed by an earlier one in
    // this round is skipped.
    const bool stillListening =
        std::any_of(handlers_.begin(), handlers_.end(), [&, id = id](const auto& entry) { return entry.first == id; });
    if (stillListening && handler) handler(player, type, error);
  }
}

namespace {

std::shared_ptr<AudioSink> DeviceSink() {
  // Null when no engine exists.
  return Engine::Exists() ? Engine::Current().Extension<AudioOutput>().device() : nullptr;
}

}  // namespace

MediaPlayer::MediaPlayer(std::shared_ptr<AudioSink> sink) : core_(sink ? std::move(sink) : DeviceSink()) {}

void MediaPlayer::OpenMedia(const std::string& pathOrUrl, bool autoPlay) {
  core_.loop = loop;
  // A copy taken at opening, so changing the setting during playback does not alter the eye
  // rectangles of the open media.
  openedPacking_ = stereoPacking;
  core_.Open(pathOrUrl, autoPlay);
}

void MediaPlayer::CloseMedia() { core_.Close(); }

void MediaPlayer::Fields(FieldVisitor& visitor) {
  visitor.Field("loop", loop);
  visitor.Field("stereoPacking", stereoPacking);
}

void MediaPlayer::Update() {
  // Copied each frame, so a change to loop also reaches media that is already open.
  core_.loop = loop;
  core_.Tick(Time::unscaledTime());
  for (const auto& event : core_.TakeEvents()) events_.Raise(*this, event.type, event.error);
}

void MediaPlayer::OnDestroy() { core_.Close(); }

}  // namespace engine
