// The player view's XR and orientation switches, and the pictures and cameras of its surfaces.
#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/ui/screen.h"
#include "engine/world/material.h"
#include "engine/xr/xr_settings.h"
#include "foundation/image_manager.h"
#include "phone/player/ui_player_environment_controller.h"

namespace OrvoMobilePlayer::UI {

namespace {

// The four-iterator std::equal also compares lengths, so "ABC" matches "abc" but "ab" does not.
// The characters are taken as unsigned because std::tolower is undefined for negative values other
// than EOF.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

// Runs over several frames: the XR device goes first, and the portrait turn waits for the end of
// the frame plus 0.1 s. StartSwitch may stop it at either wait, in which case the orientation,
// camera and subtitle steps do not happen.
engine::Routine UIPlayerEnvironmentController::SwitchTo2D() {
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kNone);
  engine::XRSettings::SetEnabled(false);
  co_await engine::EndOfFrame();
  co_await engine::Seconds(0.1f);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  if (auto* camera = main360Cam.Get()) camera->sceneObject().SetActive(true);
  if (auto* label = subtitles360Text.Get()) label->SetText("");
}

engine::Routine UIPlayerEnvironmentController::SwitchToVR() {
  co_await engine::EndOfFrame();
  engine::Log::Info("Switching to the split-screen viewer");
  // The viewer is held sideways; the orientation stays landscape once the device is loaded.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  // A viewer that is already loaded is not loaded again. Otherwise one more frame passes between
  // the load request and SetEnabled, so XR is not enabled in the same frame as the request.
  if (!SameNameIgnoringCase(engine::XRSettings::loadedDeviceName(), engine::XRSettings::kPhoneViewer)) {
    engine::XRSettings::LoadDeviceByName(engine::XRSettings::kPhoneViewer);
    co_await engine::EndOfFrame();
  }
  engine::XRSettings::SetEnabled(true);
}

// The callback runs only after a picture has been put on the sphere, and its result is ignored.
// Without a cache or an address, or when the download fails, the sphere is left as it was and the
// callback is not called.
void UIPlayerEnvironmentController::DownloadImageToSphere(const std::shared_ptr<Image360>& image,
                                                          std::function<bool()> callback) {
  auto* cache = KestrionCommons::Utils::ImageManager::Instance();
  const auto url = image ? image->ImageUrl() : std::nullopt;
  if (cache == nullptr || !url || url->empty()) return;
  // The download may finish after this view is destroyed, so the lambda captures the sphere's Ref
  // and the stereo flag rather than this.
  const engine::Ref<engine::SceneObject> sphere = EnvironmentSphere;
  const bool stereo = image->Stereoscopic();
  cache->GetImageFromUrl(
      *url,
      [sphere, stereo, callback = std::move(callback)](KestrionCommons::Utils::ImageManager::TexturePtr texture) {
        auto* object = sphere.Get();
        auto* renderer = object != nullptr ? object->GetComponent<engine::Renderer>() : nullptr;
        if (renderer == nullptr || !renderer->sharedMaterial()) return;
        // The picture before is let go; the picture cache may still hold it for its tiles.
        renderer->material()->SetMainTexture(std::move(texture));
        SetSphereStereoscopic(*renderer, stereo);
        if (callback) callback();
      },
      [](std::string) {});
}

// The two keywords exclude each other, so one is switched off whenever the other is switched on.
// For a stereo picture STEREO_TOP_BOTTOM is on, STEREO_NONE is off and the float is 1; a mono
// picture gives the reverse and 0.
void UIPlayerEnvironmentController::SetSphereStereoscopic(engine::Renderer& renderer, bool isStereo) {
  auto material = renderer.material();
  if (!material) return;
  material->EnableKeyword(isStereo ? "STEREO_TOP_BOTTOM" : "STEREO_NONE");
  material->DisableKeyword(isStereo ? "STEREO_NONE" : "STEREO_TOP_BOTTOM");
  material->SetFloat("Stereo Mode", isStereo ? 1.0f : 0.0f);
  engine::Log::Info("Image is stereo " + std::to_string(static_cast<int>(material->GetFloat("Stereo Mode"))));
}

void UIPlayerEnvironmentController::ResetCameras() {
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    // Cameras that are disabled or that draw for neither eye keep their pose.
    if (!camera->isActiveAndEnabled() || camera->stereoTargetEye == engine::StereoTargetEyeMask::None) continue;
    camera->transform().SetLocalPosition({0, 0, 0});
    camera->transform().SetLocalRotation(engine::Quaternion::identity());
    camera->ResetAspect();
  }
}

// Only the turn about the vertical axis is copied, so the horizon stays level: gyro angles of (20,
// 90, 5) turn the sphere to (0, 90, 0). A flat video has no sphere to turn, hence the TwoD test.
void UIPlayerEnvironmentController::RecenterSphereToGyro() {
  auto* sphere = VideoSphere.Get();
  auto* gyro = cameraGyro.Get();
  if (TwoD || sphere == nullptr || gyro == nullptr) return;
  sphere->transform().SetRotation(engine::Quaternion::Euler(0, gyro->transform().eulerAngles().y, 0));
}

}  // namespace OrvoMobilePlayer::UI
