/*
 * Drives the control overlays over videos and 360 images: button taps become events, progress and
 * buffering signals move the widgets, and the overlay fades out while it is left alone. OnEnable
 * starts the fade coroutine and OnDisable stops it; touches and gaze reach it through one shared
 * flag that it clears itself. Initialize and StartPlaying reset title, bar and buttons for a new
 * item. The image variants reuse the buffering indicator for loading and wire only the controls
 * they need.
 */
#include "phone/player/player_overlays.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "foundation/behaviours/gaze_pointer.h"
#include "foundation/image_manager.h"
#include "phone/framework/widgets.h"
#include "phone/player/ui_player_environment_controller.h"
#include "playback/video_controller.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Utils::GazePointer;
using KestrionCommons::Utils::ImageManager;

// The view and video controllers may be absent; the overlay then runs without their progress or
// buffering signals.
void UIMobilePlayerCanvas::Start() {
  SubscribeGaze();
  SetAlpha(1);
  // The fade routine is the one OnEnable started: a second would fight it over the opacity.
  if (auto* player = UIPlayerEnvironmentController::Instance()) {
    player->VideoProgressReceived.AddListener(this, &UIMobilePlayerCanvas::SetProgress);
  }
  OnClick(BackButton, *this, [this] { OnBack(); });
  OnClick(playButton, *this, [this] { OnPlay(); });
  OnClick(pauseButton, *this, [this] { OnPause(); });
  if (auto* video = VideoController::Instance()) {
    video->StartedBuffering.AddListener(this, &UIMobilePlayerCanvas::OnStartedBuffering);
    video->EndedBuffering.AddListener(this, &UIMobilePlayerCanvas::OnEndedBuffering);
  }
}

void UIMobilePlayerCanvas::SubscribeGaze() {
  if (auto* gaze = GazePointer::Instance.Get()) gaze->CanvasGazed.AddListener(this, &UIMobilePlayerCanvas::OnCanvasGazed);
}

void UIMobilePlayerCanvas::OnEnable() { alphaRoutine = StartRoutine(AlphaControl()); }

void UIMobilePlayerCanvas::OnDisable() {
  // Opacity stays where the fade was stopped, and the routine started by the next OnEnable goes on
  // from there.
  StopRoutine(alphaRoutine);
  alphaRoutine = {};
}

void UIMobilePlayerCanvas::Update() {
  // The flag is only raised here; AlphaControl lowers it after the hold, so a short tap is not
  // lost between frames.
  if (engine::Input::anyKeyDown() || engine::Input::touchCount() > 0) touchedSomething = true;
}

void UIMobilePlayerCanvas::SetAlpha(float alpha) {
  if (auto* group = canvasGroup.Get()) group->alpha = alpha;
}

engine::Routine UIMobilePlayerCanvas::AlphaControl() {
  while (true) {
    auto* group = canvasGroup.Get();
    if (group == nullptr) co_return;
    float elapsed = 0;
    // Each pass scales from the opacity it began with. With TweenSpeed 0.5, a length in seconds, a
    // fade-out from 1 is at 0.5 after 0.25 s, and a touch then climbs to 0.75 after another 0.25
    // s.
    const float a0 = group->alpha;
    if (touchedSomething) {
      while (elapsed <= TweenSpeed) {
        elapsed += engine::Time::deltaTime();
        SetAlpha(a0 + (1 - a0) * std::min(elapsed / TweenSpeed, 1.0f));
        co_await engine::NextFrame();
      }
      co_await engine::Seconds(maxWaitTime);
      // Cleared after the hold, so touches during it do not prolong it: by default the next fade
      // starts about 0.5 + 4 = 4.5 s after the touch.
      touchedSomething = false;
    } else {
      while (a0 > 0 && !touchedSomething) {
        elapsed += engine::Time::deltaTime();
        SetAlpha(a0 * (1 - std::min(elapsed / TweenSpeed, 1.0f)));
        co_await engine::NextFrame();
      }
    }
    // A pass that begins at 0 untouched enters neither loop; without this wait the outer loop
    // would spin inside a single frame.
    co_await engine::NextFrame();
  }
}

void UIMobilePlayerCanvas::LoadThumbnail(const AudioVisual& item) {
  auto* cache = ImageManager::Instance();
  const auto url = item.ThumbnailUrl();
  if (cache == nullptr || !url || url->empty()) return;
  // The callback holds the picture's reference and not the overlay, and checks it when the sprite
  // arrives. A failed load leaves the earlier picture.
  cache->GetImageFromUrl(
      *url,
      [picture = VideoThumbnail](ImageManager::SpritePtr sprite) {
        if (auto* image = picture.Get()) image->overrideSprite = std::move(sprite);
      },
      [](std::string) {});
}

void UIMobilePlayerCanvas::Initialize(const std::shared_ptr<Video>& video) {
  if (!video) return;
  LoadThumbnail(*video);
  SetText(VideoTitle, video->Title().value_or(""));
  if (auto* bar = progressBar.Get()) bar->ResetProgress();
}

void UIMobilePlayerCanvas::StartPlaying() {
  if (auto* bar = progressBar.Get()) bar->ResetProgress();
  SetShown(playButton, false);
  SetShown(pauseButton, true);
}

void UIMobilePlayerCanvas::OnBack() { BackPressed.Invoke(); }

void UIMobilePlayerCanvas::OnPause() {
  PausePressed.Invoke();
  // A paused video is not loading, though its position stands still as if it were.
  SetShown(bufferingFeedback, false);
  SetShown(playButton, true);
  SetShown(pauseButton, false);
}

void UIMobilePlayerCanvas::OnPlay() {
  PlayPressed.Invoke();
  SetShown(playButton, false);
  SetShown(pauseButton, true);
}

void UIMobilePlayerCanvas::SetProgress(float progress) {
  if (auto* bar = progressBar.Get()) bar->SetProgress(progress);
}

void UIMobilePlayerCanvas::OnStartedBuffering() { SetShown(bufferingFeedback, true); }
void UIMobilePlayerCanvas::OnEndedBuffering() { SetShown(bufferingFeedback, false); }

void UIMobilePlayerCanvas::Fields(engine::FieldVisitor& v) {
  v.Field("BackPressed", BackPressed);
  v.Field("PausePressed", PausePressed);
  v.Field("PlayPressed", PlayPressed);
  v.Field("playButton", playButton);
  v.Field("pauseButton", pauseButton);
  v.Field("VideoThumbnail", VideoThumbnail);
  v.Field("BackButton", BackButton);
  v.Field("VideoTitle", VideoTitle);
  v.Field("progressBar", progressBar);
  v.Field("bufferingFeedback", bufferingFeedback);
  v.Field("canvasGroup", canvasGroup);
  v.Field("TweenSpeed", TweenSpeed);
  v.Field("maxWaitTime", maxWaitTime);
  v.Operation("OnBack", this, &UIMobilePlayerCanvas::OnBack);
  v.Operation("OnPause", this, &UIMobilePlayerCanvas::OnPause);
  v.Operation("OnPlay", this, &UIMobilePlayerCanvas::OnPlay);
}

// The buttons are set as for every video: a new play never starts with Play showing while it plays.
void UIVRCanvas::StartPlaying() {
  UIMobilePlayerCanvas::StartPlaying();
  SetShown(confirmMenu, false);
}

void UIVRCanvas::Fields(engine::FieldVisitor& v) {
  UIMobilePlayerCanvas::Fields(v);
  v.Field("confirmMenu", confirmMenu);
}

// The base Start is not called: an image has no play, pause, progress or video buffering to wire.
void UIImage360PlayerCanvas::Start() {
  OnClick(BackButton, *this, [this] { OnBack(); });
  SetAlpha(1);
}

void UIImage360PlayerCanvas::Initialize(const std::shared_ptr<Image360>& image) {
  // Shown before the null check, so the indicator stays on until LoadCompleted even when no image
  // was given.
  SetShown(bufferingFeedback, true);
  if (!image) return;
  LoadThumbnail(*image);
  SetText(VideoTitle, image->Title().value_or(""));
}

bool UIImage360PlayerCanvas::LoadCompleted() {
  SetShown(bufferingFeedback, false);
  return true;
}

void UIImage360VRPlayerCanvas::Start() {
  UIImage360PlayerCanvas::Start();
  SubscribeGaze();
}

}  // namespace OrvoMobilePlayer::UI
