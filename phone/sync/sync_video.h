// One video row of the phone's sync screen, with its look while the phone is not hosting.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "playback/ui_kit/progress_bar.h"

namespace OrvoMobilePlayer::UI {

// Has labels and a picture of its own, which SyncVideo::SetData fills from the row's video.
class SyncVideoOff : public engine::Component {
 public:
  engine::Ref<engine::TextGraphic> title;
  engine::Ref<engine::TextGraphic> duration;
  engine::Ref<engine::Image> Thumbnail;
  std::shared_ptr<Video> video;

  void SetData(std::shared_ptr<Video> v);
  void Fields(engine::FieldVisitor& v) override;
};

class SyncVideo : public engine::Component {
 public:
  std::shared_ptr<Video> video;
  engine::Ref<engine::Image> Thumbnail;
  engine::Ref<engine::TextGraphic> title;
  engine::Ref<engine::TextGraphic> duration;
  // Play and pause share one place, as do mute and unmute: at most one of each pair is meant to
  // show. Reset brings back play and mute.
  engine::Ref<engine::SceneObject> playButton, pauseButton, muteButton, unmuteButton;
  engine::Ref<ProgressBar> progressBar;
  engine::Ref<SyncVideoOff> off;
  // Set at the end of OnPause and cleared by UpdatePlayButtonPressed.
  bool isPaused = false;

  // The events carry the row as well as the video, so one listener can serve many rows and answer
  // the right one.
  CustomEvent<std::shared_ptr<Video>, SyncVideo*> OnPlayPressed;
  CustomEvent<std::shared_ptr<Video>, SyncVideo*> OnPausePressed;
  CustomEvent<std::shared_ptr<Video>, SyncVideo*> OnMutePressed;
  CustomEvent<std::shared_ptr<Video>, SyncVideo*> OnUnmutePressed;
  CustomEvent<std::shared_ptr<Video>> OnThumbPressed;

  void SetData(std::shared_ptr<Video> v);
  void SetOnline(bool isOnline);
  void Reset();
  // Takes a percentage, 0 to 100.
  void NotifyProgress(float progress);
  // Shows the row as playing without raising OnPlayPressed, for a start that did not come from its
  // button.
  void UpdatePlayButtonPressed();

  // Button handlers, bound in scene data.
  void OnPlay();
  void OnPause();
  void OnMute();
  void OnUnmute();
  void OnThumb();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnDestroy() override;
};

}  // namespace OrvoMobilePlayer::UI
