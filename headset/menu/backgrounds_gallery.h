// The 360 images gallery: the chosen image's details, and its picture sent to the home sphere for a
// look around or kept as the home background.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/image360.h"
#include "engine/services/texture.h"
#include "headset/menu/triptych_gallery.h"

namespace OrvoVRPlayer::UI {

class UIBackgroundsGallery : public UITriptychGallery<KestrionCommons::Firebase::Model::Image360> {
 public:
  engine::Ref<engine::Button> setBackgroundButton;
  static constinit inline CustomEvent<std::shared_ptr<engine::Texture>, bool, std::string, float> Background360Selected;
  static constinit inline CustomEvent<std::shared_ptr<engine::Texture>, bool, std::vector<AudioVisualPtr>>
      Image360CarouselPlay;
  bool loading = false;

  bool IsConnected();
  void InitSelected(ItemPtr image) override;
  void OnPlayPressed() override;
  void OnSetImage(bool isBackground);
  void OnSetBackgroundPressed() { OnSetImage(true); }
  void GetImage360Texture(ItemPtr image, UIButton* button, bool isBackground);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace OrvoVRPlayer::UI
