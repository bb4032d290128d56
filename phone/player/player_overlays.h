// The control overlays over the phone's media views, fading out when left alone.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "playback/ui_kit/progress_bar.h"

namespace OrvoMobilePlayer::UI {

// Thumbnail, title, back, play and pause, progress and a loading indicator over a video; a touch or gaze
// fades it back in for `maxWaitTime`.
class UIMobilePlayerCanvas : public engine::Component {
 public:
  CustomEvent<> BackPressed, PausePressed, PlayPressed;
  engine::Ref<engine::Button> playButton, pauseButton;
  engine::Ref<engine::Image> VideoThumbnail;
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::TextGraphic> VideoTitle;
  engine::Ref<ProgressBar> progressBar;
  engine::Ref<engine::SceneObject> bufferingFeedback;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool touchedSomething = false;
  float TweenSpeed = 0.5f;
  float maxWaitTime = 4;
  engine::RoutineHandle alphaRoutine;

  void Initialize(const std::shared_ptr<Video>& video);
  virtual void OnBack();
  virtual void OnPause();
  virtual void OnPlay();
  virtual void StartPlaying();
  virtual void SetProgress(float progress);
  void OnStartedBuffering();
  void OnEndedBuffering();
  void OnCanvasGazed() { touchedSomething = true; }
  engine::Routine AlphaControl();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LoadThumbnail(const AudioVisual& item);
  void SubscribeGaze();
  void SetAlpha(float alpha);
};

// 360 videos: wires nothing by itself; the scene binds its buttons.
class UI360Canvas : public UIMobilePlayerCanvas {
 public:
  void StartPlaying() override {}

 protected:
  void Start() override {}
};

// Videos in split-screen VR, with a confirmation menu that every play closes.
class UIVRCanvas : public UIMobilePlayerCanvas {
 public:
  engine::Ref<engine::SceneObject> confirmMenu;

  void StartPlaying() override;
  void Fields(engine::FieldVisitor& v) override;
};

// 360 images: back and a loading indicator until the picture is on the sphere.
class UIImage360PlayerCanvas : public UIMobilePlayerCanvas {
 public:
  using UIMobilePlayerCanvas::Initialize;
  void Initialize(const std::shared_ptr<Image360>& image);
  bool LoadCompleted();

 protected:
  void Start() override;
};

// 360 images in split-screen VR, also faded in by gaze.
class UIImage360VRPlayerCanvas : public UIImage360PlayerCanvas {
 protected:
  void Start() override;
};

}  // namespace OrvoMobilePlayer::UI
