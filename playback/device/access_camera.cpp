/*
 * Runs a camera capture as a routine that waits while a picker callback does the work.
 * CaptureImage starts the picker and waits on filepath; OnPicture fills that field, then writes a
 * PNG copy named with digits from randomgen and passes it to the gallery. The field stays set
 * afterwards, so the wait of a later capture ends at once.
 */
#include "playback/device/access_camera.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/log.h"
#include "engine/pickers/camera_picker.h"
#include "engine/pickers/gallery_picker.h"
#include "engine/services/app_paths.h"

namespace {

std::string RandomGuidText() {
  std::random_device device;
  std::uniform_int_distribution<int> hex(0, 15);
  std::string text;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    text += "0123456789abcdef"[hex(device)];
  }
  return text;
}

}  // namespace

void AccessCamera::Awake() {
  instance = engine::Ref<AccessCamera>(this);
  // A generator that was set before this runs is kept.
  if (!newGuid) newGuid = RandomGuidText;
}

std::string AccessCamera::randomgen() {
  std::string digits;
  for (char c : newGuid()) {
    if (digits.size() == 13) break;
    if (c >= '0' && c <= '9') digits += c;
  }
  // Replacing the 0 instead of dropping it keeps the length: 0471102345890 becomes 1471102345890.
  // The empty check covers a GUID without decimal digits.
  if (!digits.empty() && digits.front() == '0') {
    digits.front() = '1';
    engine::Log::Info("converted");
  }
  return digits;
}

engine::Routine AccessCamera::CaptureImage() {
  engine::CameraPicker& picker = engine::CameraPicker::Current();
  if (picker.IsCameraBusy()) co_await engine::NextFrame();
  if (!picker.DeviceHasCamera()) {
    engine::Log::Info("Device has no camera");
    co_await engine::NextFrame();
  }
  // The picture may arrive after this component is gone; the reference then gives null and the
  // answer is dropped.
  engine::Ref<AccessCamera> self(this);
  const engine::PickerPermission permission = engine::CameraPicker::Current().TakePicture(
      [self](std::optional<std::string> path) {
        if (AccessCamera* camera = self.Get()) camera->OnPicture(path);
      });
  co_await engine::Until([this] { return !filepath.empty(); });
  engine::Log::Info("Permission result: " + engine::PermissionName(permission));
}

void AccessCamera::OnPicture(const std::optional<std::string>& path) {
  engine::Log::Info("Image path: " + path.value_or(""));
  if (!path || path->empty()) return;
  // Set before the copy is tried, so a picture that cannot be read or copied still ends the wait.
  filepath = *path;
  gotfilepath = true;
  const std::string digits = randomgen();
  engine::GalleryPicker& gallery = engine::GalleryPicker::Current();
  const auto picture = gallery.LoadImageAtPath(*path);
  if (!picture) {
    engine::Log::Error("The camera's picture cannot be read, so no copy is kept");
    return;
  }
  // An absolute picture path replaces the data folder: the copy lands beside the picture.
  const std::filesystem::path copy = engine::AppPaths::persistentDataPath() / (*path + digits + ".png");
  const std::string png = picture->EncodeToPNG();
  std::ofstream out(copy, std::ios::binary);
  if (png.empty() || !(out << png) || !out.flush()) {
    engine::Log::Error("The picture's copy cannot be written: " + copy.filename().string());
    return;
  }
  // Closed first so the gallery gets a finished file; the digits serve as the album name.
  out.close();
  gallery.SaveImageToGallery(copy, digits, copy.filename().string());
}
