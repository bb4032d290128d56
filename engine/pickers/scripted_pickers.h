// Pickers whose answers a test sets: the path a person would choose, delivered on the next frame.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/pickers/camera_picker.h"
#include "engine/pickers/gallery_picker.h"

namespace engine {

struct ScriptedPick {
  PickerPermission permission = PickerPermission::Granted;
  std::optional<std::string> path;
};

class ScriptedCameraPicker : public CameraPicker {
 public:
  bool busy = false;
  bool hasCamera = true;
  std::deque<ScriptedPick> answers;  // an empty queue cancels

  bool IsCameraBusy() const override { return busy; }
  bool DeviceHasCamera() const override { return hasCamera; }
  PickerPermission TakePicture(Callback callback) override;
};

class ScriptedGalleryPicker : public GalleryPicker {
 public:
  std::deque<ScriptedPick> answers;
  std::vector<std::string> titles;      // of every request, in order
  std::vector<std::string> mimeTypes;

  PickerPermission GetImageFromGallery(Callback callback, const std::string& title, const std::string& mimeType) override;
};

}  // namespace engine
