/*
 * Both back ends are driven in the same order: wait for IsInitialized, give the URL, wait for
 * IsPrepared, play, then poll progress and end, while failures arrive through OnError. They take
 * the URL at different points, PackageVideoPlayer in Prepare and EngineVideoPlayer in SetSource,
 * so a caller that serves both passes it to SetSource first and then to Prepare.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/media/player.h"
#include "engine/media/video_player.h"
#include "foundation/custom_event.h"

// Interchangeable video back ends over the package's media player and over the engine's own video
// player. Scenes may hold them; the video controller plays through the media player directly.
class IVideoPlayer {
 public:
  virtual ~IVideoPlayer() = default;
  virtual bool IsInitialized() = 0;
  CustomEvent<std::string> OnError;
  virtual void Stop() = 0;
  virtual void SetSource(std::string url) = 0;
  virtual void Prepare(std::string url) = 0;
  virtual bool IsPrepared() = 0;
  virtual bool IsVideoFinished() = 0;
  virtual void Pause() = 0;
  virtual void Cleanup() = 0;
  virtual float GetPlaybackProgress() = 0;
  // Whole numbers leave no step between silence at 0 and a volume of 1.
  virtual void SetVolume(int v) = 0;
  virtual void Play() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsMuted() = 0;
};

class PackageVideoPlayer : public engine::Component, public IVideoPlayer {
 public:
  // How long after creation the back end reports itself initialised.
  static constexpr float READY_DELAY = 1.2f;

  engine::Ref<engine::MediaPlayer> Player;
  // Set by the delayed call and not reset, so it stays true after Stop or a failed load.
  bool ready = false;

  bool IsInitialized() override { return ready; }
  void Stop() override;
  void SetSource(std::string) override {}
  void Prepare(std::string url) override;
  bool IsPrepared() override;
  bool IsVideoFinished() override;
  void Pause() override;
  void Cleanup() override {}
  float GetPlaybackProgress() override;
  void SetVolume(int v) override;
  void Play() override;
  bool IsPlaying() override;
  bool IsMuted() override;

  void setReady() { ready = true; }
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // 0 means not subscribed, and OnDestroy then has nothing to remove.
  int listenerId_ = 0;
};

class EngineVideoPlayer : public engine::Component, public IVideoPlayer {
 public:
  engine::Ref<engine::VideoPlayer> player;
  // Stays at -1 until Update copies a value from a player; IsVideoFinished relies on the sign.
  std::int64_t frame = -1;
  std::uint64_t frameCount = 0;
  // The volume last asked for. It starts at 1, so IsMuted is false until SetVolume(0), whatever
  // the player's own volume.
  float Volume = 1;

  bool IsInitialized() override { return true; }
  void Stop() override;
  void SetSource(std::string url) override;
  // The default applies to calls through this class; through IVideoPlayer the argument has to be
  // given.
  void Prepare(std::string url = "") override;
  bool IsPrepared() override;
  bool IsVideoFinished() override;
  void Pause() override;
  void Cleanup() override;
  float GetPlaybackProgress() override;
  void SetVolume(int v) override;
  void Play() override;
  bool IsPlaying() override;
  bool IsMuted() override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int listenerId_ = 0;
};

namespace engine {
class TypeRegistry;
}
void RegisterVideoBackendTypes(engine::TypeRegistry& registry);
