/*
 * Starts the gallery picker and lets its callback store the pick. A cancelled pick or a destroyed
 * component changes nothing, so filepath keeps the last successful choice and filepathreceived
 * stays as it was.
 */
#include "playback/device/access_gallery.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/pickers/gallery_picker.h"

std::string AccessGallery::PickImage() {
  engine::Ref<AccessGallery> self(this);
  const engine::PickerPermission permission = engine::GalleryPicker::Current().GetImageFromGallery(
      [self](std::optional<std::string> path) {
        engine::Log::Info("Image path: " + path.value_or(""));
        AccessGallery* gallery = self.Get();
        if (!gallery || !path) return;
        gallery->filepath = *path;
        gallery->filepathreceived = true;
      },
      "Select a PNG image", "image/png");
  engine::Log::Info("Permission result: " + engine::PermissionName(permission));
  return filepath;
}
