#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/media/player.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"

// The app's video player: plays one video at a time on the scene's media player, from the local
// store, an HLS stream or the file URL, with subtitles, and reports start, end, load failure,
// buffering and progress.
class VideoControllerAbstract : public engine::Component {
 public:
  static inline const std::string LOAD_FAILED_MSG = "";
  static constexpr std::int32_t BUFFER_STEP_LIMIT = 5;

  engine::Ref<engine::MediaPlayer> player;
  engine::RoutineHandle Routine;
  bool IsPlaying = false;

  CustomEvent<> OnPlayStart;
  CustomEvent<std::string> ErrorEvent;
  CustomEvent<> FinishEvent;
  CustomEvent<> StartedBuffering;
  CustomEvent<> EndedBuffering;
  CustomEvent<float> NotifyProgress;

  float lastFrameTime = 0;
  std::int32_t bufferStepCounter = 5;

  virtual void PlayUrl(std::string url, bool loop, bool isStereo, bool isSyncPlay, std::string subtitleUrl,
                       std::string hlsUrl);
  virtual void SetVolume(int volume);
  virtual void SetFrame(float ms);
  virtual void Pause();
  virtual void Stop();
  virtual bool IsMuted();
  virtual float GetProgress();
  virtual float GetPercentageProgress();
  virtual void Initialize(engine::MediaPlayer* candidate);
  virtual void Play();
  virtual void OnEvent(engine::MediaPlayer& mediaPlayer, engine::MediaPlayerEvent type, engine::MediaErrorCode errorCode);

  float GetTime();
  void OnError(std::string message);
  engine::Routine PlayUrlCR(std::string source, bool loop, bool isStereo, std::string subtitleUrl);
  void PlaySubtitles(std::string url);
  void EnableSubtitles(std::string url);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  VideoControllerAbstract() = default;

  void Update() override;
  void OnDestroy() override;

 private:
  int playerListener_ = 0;
  int subtitleRequest_ = 0;  // counts the plays' subtitle requests
};
