/*
 * Ties component classes to the names that scene files use for them, in one function that is
 * handed the registry to fill. The entries do not depend on each other, so their order carries no
 * meaning.
 */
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

// The strings are a contract with saved scenes: renaming a class needs no change to its string,
// while changing a string cuts off scenes that use the old one. BundleModel is registered without
// its namespace. A new component of this group needs its include and a line here.
void RegisterDeviceTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponentOnce<OrvoVRPlayer::Bundles::BundleModel>("BundleModel");
  registry.RegisterComponentOnce<SceneController>("SceneController");
  registry.RegisterComponentOnce<BundleSelectedController>("BundleSelectedController");
  registry.RegisterComponentOnce<ModelView>("ModelView");
  registry.RegisterComponentOnce<ModelViewControl>("ModelViewControl");
  registry.RegisterComponentOnce<CameraFacingBillboard>("CameraFacingBillboard");
  registry.RegisterComponentOnce<GyroCamera>("GyroCamera");
  registry.RegisterComponentOnce<FixedButton>("FixedButton");
  registry.RegisterComponentOnce<AccessCamera>("AccessCamera");
  registry.RegisterComponentOnce<AccessGallery>("AccessGallery");
}
