// What a controller driver checks every frame.
#pragma once

namespace KestrionCommons::Vr::Interfaces {

class IVRInputController {
 public:
  virtual ~IVRInputController() = default;
  virtual void CheckFirstPressed() = 0;
  virtual void CheckKeepPressed() = 0;
  virtual void CheckReleased() = 0;
  virtual void ShowControls(bool show) = 0;
};

}  // namespace KestrionCommons::Vr::Interfaces
