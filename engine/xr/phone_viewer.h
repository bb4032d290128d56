// The phone's split-screen viewer: two eyes side by side on the screen, the head turned by the gyroscope.
#pragma once

#include "engine/xr/xr_device_driver.h"

namespace engine {

// A phone in a viewer: no controllers; each eye takes half of the screen; while the gyroscope is enabled
// the head turns as the phone does (the attitude converted as the gyroscope camera converts it).
class PhoneViewer : public XRDeviceDriver {
 public:
  static constexpr const char* kName = "PhoneViewer";

  std::string name() const override { return kName; }
  std::optional<std::string> model() const override { return "Phone viewer"; }
  bool isPresent() const override { return true; }
  Vector2 eyeTextureSize(Vector2 screen) const override { return {screen.x / 2, screen.y}; }
  void Poll(const InputState& input) override;
  Pose headPose() const override { return head_; }

 private:
  Pose head_;
};

}  // namespace engine
