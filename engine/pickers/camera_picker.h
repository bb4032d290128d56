// The camera picker: takes one still with the device's camera and hands back its file path later.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/pickers/picker_permission.h"

namespace engine {

class CameraPicker {
 public:
  // The picture's absolute path, or nothing when the user cancelled or the capture failed; called on the
  // main thread.
  using Callback = std::function<void(std::optional<std::string> path)>;

  virtual ~CameraPicker() = default;
  virtual bool IsCameraBusy() const = 0;
  virtual bool DeviceHasCamera() const = 0;
  virtual PickerPermission TakePicture(Callback callback) = 0;

  // The picker of this process; the desktop one until a test sets another. Reset with nullptr.
  static CameraPicker& Current();
  static void SetCurrent(std::unique_ptr<CameraPicker> picker);
};

// A desktop without a camera capture service: says so, denies, and answers every request with nothing.
class DesktopCameraPicker : public CameraPicker {
 public:
  bool IsCameraBusy() const override { return false; }
  bool DeviceHasCamera() const override { return false; }
  PickerPermission TakePicture(Callback callback) override;
};

}  // namespace engine
