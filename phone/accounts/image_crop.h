// Puts a freshly chosen photo through the cropper and keeps the result for the profile screen.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"

namespace OrvoMobilePlayer::UI {

class ImageCrop : public engine::Component {
 public:
  static inline engine::Ref<ImageCrop> instance;

  engine::Ref<engine::RawImage> croppedImageHolder;
  std::shared_ptr<engine::Sprite> croppedPicture;
  float minAspectRatioInput = 1;
  float maxAspectRatioInput = 1;
  // A dialog that ended without a picture, so that whoever waits for one stops waiting.
  CustomEvent<> CropCancelled;

  // False, and the picture left alone, while the cropper is already open.
  bool Crop(std::shared_ptr<engine::Texture> picture, bool ovalSelection, float minAspectRatio, float maxAspectRatio);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine GetImage(std::shared_ptr<engine::Texture> picture, bool ovalSelection);
  void OnResult(bool result, std::shared_ptr<engine::Texture> cropped);
};

}  // namespace OrvoMobilePlayer::UI
