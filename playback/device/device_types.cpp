#include "playback/device/device_types.h"

#include "engine/data/type_registry.h"
#include "playback/bundle_model.h"
#include "playback/device/access_camera.h"
#include "playback/device/access_gallery.h"
#include "playback/device/bundle_selected_controller.h"
#include "playback/device/camera_facing_billboard.h"
#include "playback/ui_kit/fixed_button.h"
#include "playback/device/gyro_camera.h"
#include "playback/device/model_view.h"
#include "playback/device/model_view_control.h"
#include "playback/device/scene_controller.h"

namespace {

// The front ends name some of these themselves, in either order.
template <class T>
void Once(engine::TypeRegistry& registry, const char* name) {
  if (registry.FindComponent(name) == nullptr) registry.RegisterComponent<T>(name);
}

}  // namespace

void RegisterDeviceTypes(engine::TypeRegistry& registry) {
  Once<OrvoVRPlayer::Bundles::BundleModel>(registry, "BundleModel");
  Once<SceneController>(registry, "SceneController");
  Once<BundleSelectedController>(registry, "BundleSelectedController");
  Once<ModelView>(registry, "ModelView");
  Once<ModelViewControl>(registry, "ModelViewControl");
  Once<CameraFacingBillboard>(registry, "CameraFacingBillboard");
  Once<GyroCamera>(registry, "GyroCamera");
  Once<FixedButton>(registry, "FixedButton");
  Once<AccessCamera>(registry, "AccessCamera");
  Once<AccessGallery>(registry, "AccessGallery");
}
