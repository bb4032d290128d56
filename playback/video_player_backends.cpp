/*
 * Two back ends answer the same calls over different players and fall back to a default when there
 * is none. PackageVideoPlayer asks its media player directly and reports itself initialised after
 * a fixed delay. EngineVideoPlayer copies the frame number and count in Update and works out end
 * and progress from the copy, so these are as fresh as the last update. Both subscribe to the
 * player's errors in Awake, pass them to OnError and unsubscribe in OnDestroy.
 */
#include "playback/video_player_backends.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/media/audio_source.h"
#include "foundation/scene_component_extensions.h"

using KestrionCommons::Utils::Extensions::SceneComponentExtensions;

// PackageVideoPlayer

void PackageVideoPlayer::Awake() {
  // The player has to be assigned before Awake; one assigned later gets no error listener.
  if (Player) {
    listenerId_ = Player->Events().AddListener([this](engine::MediaPlayer&, engine::MediaPlayerEvent type,
                                                      engine::MediaErrorCode code) {
      if (type != engine::MediaPlayerEvent::Error) return;
      // A file that fails to load gives "ARG1:Error _)_ LoadFailed".
      OnError.Invoke(std::string("ARG1:") + engine::ToString(type) + " _)_ " + engine::ToString(code));
    });
  }
  // Scheduled without a player too: being initialised tells of time passed, not of an opened
  // video.
  SceneComponentExtensions::DelayAction(*this, READY_DELAY, [this] { setReady(); });
}

void PackageVideoPlayer::OnDestroy() {
  if (Player && listenerId_ != 0) Player->Events().RemoveListener(listenerId_);
}

void PackageVideoPlayer::Stop() {
  if (Player) Player->Stop();
}

void PackageVideoPlayer::Prepare(std::string url) {
  // Playback follows the opening by itself, without a call to Play.
  if (Player && !url.empty()) Player->OpenMedia(url, true);
}

bool PackageVideoPlayer::IsPrepared() { return Player && Player->IsReady(); }
bool PackageVideoPlayer::IsVideoFinished() { return Player && Player->IsFinished(); }

void PackageVideoPlayer::Pause() {
  if (Player) Player->Pause();
}

float PackageVideoPlayer::GetPlaybackProgress() {
  // An unknown duration counts as complete, which also keeps zero out of the division below.
  if (!Player || Player->DurationMs() <= 0) return 1;
  // The sound can end a little after the container's duration; progress stays within 0..1.
  return static_cast<float>(std::clamp(Player->PositionMs() / Player->DurationMs(), 0.0, 1.0));
}

void PackageVideoPlayer::SetVolume(int v) {
  if (Player) Player->SetVolume(static_cast<float>(v));
}

void PackageVideoPlayer::Play() {
  if (Player) Player->Play();
}

bool PackageVideoPlayer::IsPlaying() { return Player && Player->IsPlaying(); }
bool PackageVideoPlayer::IsMuted() { return Player && Player->Volume() == 0; }

void PackageVideoPlayer::Fields(engine::FieldVisitor& v) { v.Field("Player", Player); }

// EngineVideoPlayer

void EngineVideoPlayer::Awake() {
  // A player assigned beforehand is kept; the scene is searched when there is none.
  if (!player) player = engine::Ref<engine::VideoPlayer>(engine::FindObjectOfType<engine::VideoPlayer>());
  if (player) {
    listenerId_ = player->AddErrorListener([this](engine::VideoPlayer&, const std::string& message) { OnError.Invoke(message); });
  }
}

void EngineVideoPlayer::OnDestroy() {
  if (player && listenerId_ != 0) player->RemoveErrorListener(listenerId_);
}

void EngineVideoPlayer::Update() {
  if (!player) return;
  frame = player->frame();
  frameCount = player->frameCount();
}

void EngineVideoPlayer::Stop() {
  if (player) player->Stop();
}

void EngineVideoPlayer::SetSource(std::string url) {
  if (player) player->url = std::move(url);
}

// The argument is unused: the URL must already have been given to SetSource.
void EngineVideoPlayer::Prepare(std::string) {
  if (player) player->Prepare();
}

bool EngineVideoPlayer::IsPrepared() { return player && player->isPrepared(); }

// The sign is tested first, because -1 cast to unsigned is a huge number and would pass for the
// end.
bool EngineVideoPlayer::IsVideoFinished() { return frame >= 0 && static_cast<std::uint64_t>(frame) >= frameCount; }

void EngineVideoPlayer::Pause() {
  if (player) player->Pause();
  engine::Log::Info("pause");
}

void EngineVideoPlayer::Cleanup() { engine::Log::Info("The engine's video player has no clean-up"); }

float EngineVideoPlayer::GetPlaybackProgress() {
  // Avoids a division by zero; with the initial frame of -1 this gives -0.5. With a count, frame 6
  // of 12 gives 0.5.
  if (frameCount == 0) return static_cast<float>(frame) / 2.0f;
  return static_cast<float>(static_cast<double>(frame) / static_cast<double>(frameCount));
}

void EngineVideoPlayer::SetVolume(int v) {
  // Kept even without a player, as IsMuted reads this field and not the player.
  Volume = static_cast<float>(v);
  if (!player) return;
  if (auto* source = player->GetComponent<engine::AudioSource>()) source->SetVolume(Volume);
  try {
    for (std::uint16_t track = 0; track < player->controlledAudioTrackCount(); ++track) {
      player->SetDirectAudioVolume(track, Volume);
    }
  } catch (const std::exception& error) {
    // An exception ends the loop, so the tracks after the failing one keep their volume.
    engine::Log::Error(error.what());
  }
}

void EngineVideoPlayer::Play() {
  if (player) player->Play();
}

bool EngineVideoPlayer::IsPlaying() { return player && player->IsPlaying(); }
bool EngineVideoPlayer::IsMuted() { return Volume == 0; }

void EngineVideoPlayer::Fields(engine::FieldVisitor& v) { v.Field("player", player); }

void RegisterVideoBackendTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<engine::VideoPlayer>("VideoPlayer");
  registry.RegisterComponent<PackageVideoPlayer>("PackageVideoPlayer");
  registry.RegisterComponent<EngineVideoPlayer>("EngineVideoPlayer");
}
