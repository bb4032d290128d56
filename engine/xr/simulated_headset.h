// A headset that exists only in software: driven by the keyboard and mouse on the desktop, or by tests.
#pragma once

#include <optional>
#include <string>

#include "engine/xr/xr_device_driver.h"

namespace engine {

// A standalone headset with two controllers. Tests set its pose, controls, model and presence directly;
// on the desktop the keyboard and mouse drive it:
// - holding the right mouse button and moving the mouse turns the head (0.2 degrees per pixel);
// - the controllers follow the head, held a little below and to either side, unless a pose was set;
// - the controls below work the right controller, or the left one while Shift is held:
//   left mouse button trigger, G grip, E primary, Q secondary, Tab menu, Escape back, F stick click,
//   W/A/S/D thumbstick, arrow keys touch pad (touched while held), Return touch-pad click.
// What a test set and what the keys press add up (the larger value, either button).
class SimulatedHeadset : public XRDeviceDriver {
 public:
  static constexpr const char* kName = "SimulatedHeadset";
  static constexpr float kDegreesPerPixel = 0.2f;

  std::string name() const override { return kName; }
  std::optional<std::string> model() const override { return model_; }
  bool isPresent() const override { return present_; }
  Vector2 eyeTextureSize(Vector2 screen) const override;
  void Poll(const InputState& input) override;
  Pose headPose() const override { return head_; }
  XRControllerState controller(XRNode hand) const override;

  // Empty: the model cannot be read.
  void SetModelName(std::optional<std::string> model) { model_ = std::move(model); }
  void SetPresent(bool present) { present_ = present; }
  void SetHeadPose(Pose pose) { head_ = pose; }
  // Empty: the controller follows the head again.
  void SetControllerPose(XRNode hand, std::optional<Pose> pose);
  void SetControllerTracked(XRNode hand, bool tracked);
  void SetTrigger(XRNode hand, float value);
  void SetGrip(XRNode hand, float value);
  void SetButton(XRNode hand, XRButton button, bool pressed);
  void SetThumbstick(XRNode hand, Vector2 axes);
  void SetTouchpad(XRNode hand, Vector2 axes, bool touched);

 private:
  struct Hand {
    std::optional<Pose> pose;
    bool tracked = true;
    XRControllerState controls;
  };
  static int Index(XRNode hand) { return hand == XRNode::LeftHand ? 0 : 1; }
  void ReadKeys(const InputState& input);
  void Look(const InputState& input);

  std::optional<std::string> model_ = "Simulated Headset";
  bool present_ = true;
  Pose head_;
  Hand set_[2];                 // what tests set
  XRControllerState keys_[2];   // what the keys press this frame
  Vector2 lastMouse_;
  bool mouseSeen_ = false;
};

}  // namespace engine
