// The headset's render settings: a sharper eye texture in the menu, the native one during playback.
#pragma once

#include <memory>

#include "backend/model/video.h"
#include "engine/core/component.h"

class XRSettingsController : public engine::Component {
 public:
  using Video = KestrionCommons::Firebase::Model::Video;

  void OnPlayStarted(std::shared_ptr<Video> video, bool isHd);
  void OnVideoQuit(std::shared_ptr<Video> video);

 protected:
  void Awake() override;
  void Start() override;
};
