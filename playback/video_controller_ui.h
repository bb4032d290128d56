#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/net/network_connection.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "playback/ui_kit/progress_bar.h"

// The overlay over a playing video: title, thumbnail, transport buttons, progress and a buffering
// sign. It drives the scene's video controller and fades its controls in on a touch or key press.
class VideoControllerUI : public engine::Component {
 public:
  static inline engine::Ref<VideoControllerUI> instance;
  static VideoControllerUI* Instance() { return instance.Get(); }
  static inline CustomEvent<> OnGoToHome;

  CustomEvent<> OnGoToHomeEvent;

  engine::Ref<engine::TextGraphic> title;
  engine::Ref<engine::TextGraphic> subtitles;
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<engine::Button> stopButton;
  engine::Ref<engine::Button> pauseButton;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> muteButton;
  engine::Ref<engine::Button> unMuteButton;
  engine::Ref<ProgressBar> progress;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float maxWaitTime = 4.0f;
  float TweenSpeed = 0.5f;
  bool touchedSomething = false;
  engine::Ref<engine::SceneObject> bufferingFeedback;
  engine::Ref<engine::SceneObject> controlsContainer;
  bool showControls = true;
  engine::RoutineHandle visibleRoutine;

  void SetTitle(std::string text);
  void SetThumbnail(std::string url);
  void OnStopButton();
  void OnPauseButton();
  void OnPlayButton();
  void OnMuteButton();
  void OnUnmuteButton();
  void SetMute(bool state);
  void OnFinishedVideo();
  void Register();
  engine::Routine AlphaControl();
  void RestartVisibleRoutine();

  void OnPlayStarted();
  void OnStartedBuffering();
  void OnEndedBuffering();
  // A device that joined a sync host leaves the controls to the host while connected.
  void OnClientConnected(std::shared_ptr<engine::NetworkConnection> connection);
  void OnClientDisconnected(std::shared_ptr<engine::NetworkConnection> connection);
  // A focus or pause change restarts the fade from invisible.
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine RegisterLater();
  // Both end early when the player stops playing, so a paused video keeps the overlay as it is.
  engine::Routine FadeIn(engine::CanvasGroup& group);
  engine::Routine FadeOut(engine::CanvasGroup& group);
  static bool PlayerIsPlaying();
  // The label follows the player's subtitle, shown as plain text.
  void ShowSubtitle();
};
