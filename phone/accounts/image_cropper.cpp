/*
 * Gives the process one current cropper and two ways to serve it. The scene version keeps no state
 * and looks up the CropDialog anew on each call, while the scripted version records each request
 * and holds its callback until Choose or Cancel answers it.
 */
#include "phone/accounts/image_cropper.h"

#include "engine/core/log.h"
#include "phone/accounts/crop_dialog.h"

namespace OrvoMobilePlayer::UI {

namespace {

std::unique_ptr<ImageCropper>& Slot() {
  static std::unique_ptr<ImageCropper> cropper;
  return cropper;
}

}  // namespace

ImageCropper& ImageCropper::Current() {
  auto& slot = Slot();
  // Also applies after SetCurrent(nullptr), so there is always an object to return.
  if (!slot) slot = std::make_unique<SceneImageCropper>();
  return *slot;
}

// Destroys the previous cropper, so references from Current() must not be kept across this call.
void ImageCropper::SetCurrent(std::unique_ptr<ImageCropper> cropper) { Slot() = std::move(cropper); }

bool SceneImageCropper::IsCropperActive() const {
  auto* dialog = CropDialog::instance.Get();
  return dialog != nullptr && dialog->IsOpen();
}

void SceneImageCropper::Show(std::shared_ptr<engine::Texture> picture, Result onResult, CropSettings settings) {
  auto* dialog = CropDialog::instance.Get();
  if (dialog == nullptr) {
    engine::Log::Info("No picture cropper in this scene");
    if (onResult) onResult(false, std::move(picture), nullptr);
    return;
  }
  dialog->Open(std::move(picture), std::move(onResult), settings);
}

void ScriptedImageCropper::Show(std::shared_ptr<engine::Texture> picture, Result onResult, CropSettings settings) {
  requests.push_back({std::move(picture), settings});
  pending_ = std::move(onResult);
}

void ScriptedImageCropper::Choose(CropRect selection) {
  if (!pending_ || requests.empty()) return;
  // The callback is taken out before it runs, so inside it the cropper already counts as closed.
  // The explicit null is needed because a moved-from std::function isn't guaranteed to be empty.
  Result done = std::move(pending_);
  pending_ = nullptr;
  const Request& request = requests.back();
  const auto& picture = *request.picture;
  const auto limits = SoundLimits(request.settings.selectionMinAspectRatio, request.settings.selectionMaxAspectRatio);
  const CropRect fitted = FitSelection(selection, picture.width(), picture.height(), limits);
  done(true, request.picture, CutPicture(picture, fitted));
}

void ScriptedImageCropper::Cancel() {
  if (!pending_ || requests.empty()) return;
  Result done = std::move(pending_);
  pending_ = nullptr;
  done(false, requests.back().picture, nullptr);
}

}  // namespace OrvoMobilePlayer::UI
