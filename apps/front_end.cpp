/*
 * Describes and readies either the headset or the phone front end. FrontEndOf gathers the window
 * shape and file paths, RegisterFrontEndTypes adds the component classes, and PrepareFrontEnd
 * passes the gathered values to the engine. Registration and preparation both belong before the
 * scenes load, because the scene files rely on those classes and on the asset root.
 */
#include "apps/front_end.h"

#include "engine/data/assets.h"
#include "engine/ui/system.h"
#include "engine/xr/xr_settings.h"
#include "headset/headset_types.h"
#include "headset/detail/detail_pictures.h"
#include "headset/home/home_placeholder.h"
#include "phone/app/phone_app.h"
#include "playback/ui_kit/keyboard_types.h"
#include "playback/ui_kit/popup_types.h"

namespace orvovr::app {

// The asset root is a sibling of the scene folder: app/scenes gives app/assets. Pass the folder
// without a trailing slash, since parent_path would then strip just the slash.
FrontEnd FrontEndOf(Front front, const std::filesystem::path& scenesFolder) {
  if (front == Front::Headset) {
    // Two eyes of 1440 x 1600 side by side.
    return {front, {"OrvoVR headset", 1152, 640, true},
            {scenesFolder / "headset" / OrvoVRPlayer::kHeadsetMainScene},
            scenesFolder / "headset" / "Loader.scene.json", scenesFolder.parent_path() / "assets"};
  }
  return {front, {"OrvoVR", 540, 960, true},
          {OrvoMobilePlayer::UI::PhoneMainSceneFile(scenesFolder / "phone")},
          scenesFolder / "phone" / "Loader.json", scenesFolder.parent_path() / "assets"};
}

void RegisterFrontEndTypes(Front front, engine::TypeRegistry& registry) {
  if (front == Front::Headset) {
    OrvoVRPlayer::RegisterHeadsetTypes(registry);
    RegisterPopupTypes(registry);
    RegisterKeyboardTypes(registry);
  } else {
    OrvoMobilePlayer::UI::RegisterPhoneTypes(registry);
  }
}

void PrepareFrontEnd(const FrontEnd& frontEnd) {
  engine::Assets::Current().SetRoot(frontEnd.assets);
  engine::UiSystem::Current().SetScreenSize(
      {static_cast<float>(frontEnd.window.width), static_cast<float>(frontEnd.window.height)});
  // The phone needs no XR device and is ready at this point.
  if (frontEnd.front != Front::Headset) return;
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
  engine::XRSettings::SetEnabled(true);
  OrvoVRPlayer::AddHomePlaceholder();
  OrvoVRPlayer::AddDetailPictures();
}

}  // namespace orvovr::app
