// The loaded XR device as the program reads it: presence, model name, tracked poses and controllers.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/xr/xr_types.h"

namespace engine {

// Reading what the device cannot tell.
class XRError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Static reads of the running engine's loaded device (as of this frame's XR step).
class XRDevice {
 public:
  // A device is loaded and reports a headset; false without an engine.
  static bool isPresent();
  // The model name; empty with no device loaded or no engine. Throws XRError when the loaded device
  // cannot tell its model.
  static std::string model();

  // In the device's tracking space.
  static Pose GetNodePose(XRNode node);
  // In the world: the tracking space is the main camera's parent (the rig), or the world without one.
  // Empty for a controller that is not tracked.
  static std::optional<Pose> GetNodeWorldPose(XRNode node);

  static const XRControllerState& GetController(XRNode hand);
  // Pressed in this frame's state and not in the last frame's.
  static bool GetButtonDown(XRNode hand, XRButton button);
  static bool GetButtonUp(XRNode hand, XRButton button);
};

}  // namespace engine
