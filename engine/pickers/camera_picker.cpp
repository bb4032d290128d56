#include "engine/pickers/camera_picker.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::unique_ptr<CameraPicker>& Slot() {
  static std::unique_ptr<CameraPicker> picker;
  return picker;
}

}  // namespace

CameraPicker& CameraPicker::Current() {
  if (!Slot()) Slot() = std::make_unique<DesktopCameraPicker>();
  return *Slot();
}

void CameraPicker::SetCurrent(std::unique_ptr<CameraPicker> picker) { Slot() = std::move(picker); }

PickerPermission DesktopCameraPicker::TakePicture(Callback callback) {
  Log::Warning("No camera can take a picture on this device");
  if (callback && Engine::Exists()) Engine::Current().MainThread().Post([callback] { callback(std::nullopt); });
  return PickerPermission::Denied;
}

}  // namespace engine
