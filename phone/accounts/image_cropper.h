// The image-cropper dialog as a platform service: the profile screen's pictures go through it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/services/texture.h"
#include "phone/accounts/crop_geometry.h"

namespace OrvoMobilePlayer::UI {

struct CropSettings {
  bool autoZoomEnabled = true;
  bool ovalSelection = false;  // the oval is the guide shown; the result is its bounding rectangle
  engine::Color imageBackground{0, 0, 0, 1};
  float selectionMinAspectRatio = 0;
  float selectionMaxAspectRatio = 0;
  // The result keeps the selection's size in pixels (no scaling).
  bool keepSelectionSize = true;
};

class ImageCropper {
 public:
  // Success flag, the picture shown, the cropped picture (null unless successful).
  using Result = std::function<void(bool result, std::shared_ptr<engine::Texture> picture,
                                    std::shared_ptr<engine::Texture> croppedPicture)>;

  virtual ~ImageCropper() = default;
  virtual bool IsCropperActive() const = 0;
  virtual void Show(std::shared_ptr<engine::Texture> picture, Result onResult, CropSettings settings) = 0;

  // The cropper of this process: the scene's crop dialog until a test sets another. Reset with nullptr.
  static ImageCropper& Current();
  static void SetCurrent(std::unique_ptr<ImageCropper> cropper);
};

// The crop dialog of the running scene; without one in the scene every request fails at once.
class SceneImageCropper : public ImageCropper {
 public:
  bool IsCropperActive() const override;
  void Show(std::shared_ptr<engine::Texture> picture, Result onResult, CropSettings settings) override;
};

// A cropper a test answers: each request stays open until Choose or Cancel.
class ScriptedImageCropper : public ImageCropper {
 public:
  struct Request {
    std::shared_ptr<engine::Texture> picture;
    CropSettings settings;
  };
  std::vector<Request> requests;

  bool IsCropperActive() const override { return static_cast<bool>(pending_); }
  void Show(std::shared_ptr<engine::Texture> picture, Result onResult, CropSettings settings) override;
  // Answers the open request with the selection as the person drew it (fitted as the dialog fits it).
  void Choose(CropRect selection);
  void Cancel();

 private:
  Result pending_;
};

}  // namespace OrvoMobilePlayer::UI
