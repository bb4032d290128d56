// The detail's row of rating stars: lights the user's stars for the video opened in the detail.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "headset/menu/galleries.h"

namespace OrvoVRPlayer::UI {

class UIStarCounter : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> StarFills;
  VideoPtr selectedVideo;
  std::int32_t currentStarCount = 0;

  void OnVideoDetailOpen(VideoPtr video);
  // A second tap on a single lit star clears it.
  void SetStars(std::int32_t st);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace OrvoVRPlayer::UI
