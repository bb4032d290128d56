// The camera picker: takes one still with the device's camera and hands back its file path later.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Where the desktop's stills come from: an FFmpeg device input and the devices it may open.
struct CameraSource {
  std::string inputFormat = "video4linux2";
  std::function<std::vector<std::string>()> devices;  // the V4L2 capture devices when empty
};

// The desktop's camera: a JPEG still from the first capture device, taken on a worker thread, kept in the
// temporary cache's "camera" folder. Without a device it says so, denies, and answers with nothing.
class DesktopCameraPicker : public CameraPicker {
 public:
  explicit DesktopCameraPicker(CameraSource source = {});
  ~DesktopCameraPicker() override;  // a capture still running gives up

  bool IsCameraBusy() const override;
  bool DeviceHasCamera() const override;
  PickerPermission TakePicture(Callback callback) override;

 private:
  struct State {
    std::atomic<bool> busy{false};
    std::atomic<bool> stopping{false};
  };
  std::vector<std::string> Devices() const;

  CameraSource source_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
