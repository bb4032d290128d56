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

namespace {

// Shared-core parts the account screens use; another screen may have registered them already.
template <class T>
void RegisterOnce(engine::TypeRegistry& registry, const char* name) {
  if (registry.FindComponent(name) == nullptr) registry.RegisterComponent<T>(name);
}

}  // namespace

void RegisterAccountTypes(engine::TypeRegistry& registry) {
  RegisterOnce<OrvoVRFirebaseStorage>(registry, "OrvoVRFirebaseStorage");
  RegisterOnce<AccessCamera>(registry, "AccessCamera");
  RegisterOnce<AccessGallery>(registry, "AccessGallery");
  RegisterOnce<ActivityEntry>(registry, "ActivityEntry");
  registry.RegisterComponent<LoginUI>("LoginUI");
  registry.RegisterComponent<ProfileUI>("ProfileUI");
  registry.RegisterComponent<MobileProfilePage>("MobileProfilePage");
  registry.RegisterComponent<ImageCrop>("ImageCrop");
  registry.RegisterComponent<CropDialog>("CropDialog");
  registry.RegisterComponent<CropHandle>("CropHandle");
}

}  // namespace OrvoMobilePlayer::UI
