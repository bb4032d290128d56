#pragma once

#include "playback/video_controller_abstract.h"

// The single video player of the scene, for both front ends; it lives as long as its scene.
class VideoController : public VideoControllerAbstract {
 public:
  static inline engine::Ref<VideoController> instance;
  static VideoController* Instance() { return instance.Get(); }

 protected:
  void Awake() override;
};
