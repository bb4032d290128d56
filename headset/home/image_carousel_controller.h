// Shows a 360 image in the home sphere with the menu hidden, and brings the home background and the
// menu back at the next key or controller button.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/texture.h"
#include "headset/home/background_360_image_controller.h"
#include "headset/menu/ui_tab.h"

namespace KestrionCommons::_360VideoPlayer::Video::UI {

class ImageCarouselController : public engine::Component {
 public:
  engine::Ref<Background360ImageController> backgroundController;

  void OnImagePlayed(std::shared_ptr<engine::Texture> selected, bool isStereoscopic,
                     const std::vector<OrvoVRPlayer::UI::AudioVisualPtr>& inCarousel);
  void OnCloseCarousel();
  bool IsShowing() const { return showing_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool showing_ = false;
  int openedFrame_ = -1;
};

}  // namespace KestrionCommons::_360VideoPlayer::Video::UI
