/*
 * Ties the account screens' component classes to the names that scene files use for them. It must
 * run on a registry before a scene naming these types is loaded from it.
 */
#include "phone/accounts/accounts_types.h"

#include "backend/storage/storage_upload_pictures.h"
#include "phone/accounts/crop_dialog.h"
#include "phone/accounts/image_crop.h"
#include "phone/accounts/login_ui.h"
#include "phone/accounts/profile_ui.h"
#include "playback/device/access_camera.h"
#include "playback/device/access_gallery.h"
#include "playback/ui_kit/activity_entry.h"

namespace OrvoMobilePlayer::UI {

void RegisterAccountTypes(engine::TypeRegistry& registry) {
  // Shared-core parts the account screens use; another screen may have registered them already.
  registry.RegisterComponentOnce<OrvoVRFirebaseStorage>("OrvoVRFirebaseStorage");
  registry.RegisterComponentOnce<AccessCamera>("AccessCamera");
  registry.RegisterComponentOnce<AccessGallery>("AccessGallery");
  registry.RegisterComponentOnce<ActivityEntry>("ActivityEntry");
  // These types belong to the account screens alone, so they use the plain call. Each string has
  // to match the name in the scene files; renaming a class does not require changing it.
  registry.RegisterComponent<LoginUI>("LoginUI");
  registry.RegisterComponent<ProfileUI>("ProfileUI");
  registry.RegisterComponent<MobileProfilePage>("MobileProfilePage");
  registry.RegisterComponent<ImageCrop>("ImageCrop");
  registry.RegisterComponent<CropDialog>("CropDialog");
  registry.RegisterComponent<CropHandle>("CropHandle");
}

}  // namespace OrvoMobilePlayer::UI
