/*
 * Sends a photo through the current cropper and publishes the outcome. Crop refuses while a dialog
 * is open; otherwise it starts GetImage, which waits for the end of the frame and then shows the
 * dialog. The answer arrives in OnResult, which either fills croppedPicture and the holder or
 * raises CropCancelled.
 */
#include "phone/accounts/image_crop.h"

#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"
#include "phone/accounts/crop_geometry.h"
#include "phone/accounts/image_cropper.h"

namespace OrvoMobilePlayer::UI {

void ImageCrop::Awake() { instance = engine::Ref<ImageCrop>(this); }

void ImageCrop::OnDestroy() {
  // Leaves the reference alone when another component has taken it over since.
  if (instance.Get() == this) instance.Reset();
}

void ImageCrop::Start() {
  minAspectRatioInput = 1;
  maxAspectRatioInput = 1;
}

bool ImageCrop::Crop(std::shared_ptr<engine::Texture> picture, bool ovalSelection, float minAspectRatio,
                     float maxAspectRatio) {
  if (ImageCropper::Current().IsCropperActive()) return false;
  StartRoutine(GetImage(std::move(picture), ovalSelection));
  // Setting the limits after the start is early enough, because GetImage reads them only after its
  // wait for the end of the frame.
  minAspectRatioInput = minAspectRatio;
  maxAspectRatioInput = maxAspectRatio;
  return true;
}

engine::Routine ImageCrop::GetImage(std::shared_ptr<engine::Texture> picture, bool ovalSelection) {
  co_await engine::EndOfFrame();
  CropSettings settings;
  settings.autoZoomEnabled = true;
  settings.ovalSelection = ovalSelection;
  settings.imageBackground = engine::Color{0, 0, 0, 1};
  settings.selectionMinAspectRatio = minAspectRatioInput;
  settings.selectionMaxAspectRatio = maxAspectRatioInput;
  settings.keepSelectionSize = true;
  // The answer can come long after this call, so the callback asks the reference whether the
  // component still exists and does not capture "this".
  engine::Ref<ImageCrop> self(this);
  ImageCropper::Current().Show(
      std::move(picture),
      [self](bool result, std::shared_ptr<engine::Texture>, std::shared_ptr<engine::Texture> cropped) {
        // The source picture is released with this call.
        if (auto* me = self.Get()) me->OnResult(result, std::move(cropped));
      },
      settings);
}

void ImageCrop::OnResult(bool result, std::shared_ptr<engine::Texture> cropped) {
  auto* holder = croppedImageHolder.Get();
  if (!result || !cropped) {
    if (holder != nullptr) holder->SetEnabled(false);
    CropCancelled.Invoke();
    return;
  }
  croppedPicture = engine::Sprite::Create(cropped, {0.5f, 0.5f});
  if (holder != nullptr) {
    holder->SetEnabled(true);
    holder->texture = cropped;
    // The box follows the picture's shape, so a 600 x 300 result is shown at 400 x 200 without
    // distortion.
    if (auto* rt = holder->rectTransform()) rt->SetSizeDelta(HolderBox(cropped->width(), cropped->height()));
  }
}

void ImageCrop::Fields(engine::FieldVisitor& v) {
  v.Field("croppedImageHolder", croppedImageHolder);
  v.Field("minAspectRatioInput", minAspectRatioInput);
  v.Field("maxAspectRatioInput", maxAspectRatioInput);
}

}  // namespace OrvoMobilePlayer::UI
