// The interface of one XR device the XR layer can load: its model, poses and controllers.
#pragma once

#include <optional>
#include <string>

#include "engine/math/vector2.h"
#include "engine/xr/xr_types.h"

namespace engine {

class InputState;

// One device of the registry. The XR layer polls the loaded device once at the start of every frame and
// reads its state afterwards.
class XRDeviceDriver {
 public:
  virtual ~XRDeviceDriver() = default;

  // The registry name LoadDeviceByName takes.
  virtual std::string name() const = 0;
  // The model name; empty when the device cannot tell (reading it is then an error).
  virtual std::optional<std::string> model() const = 0;
  virtual bool isPresent() const = 0;
  // The size of one eye's texture at resolution scale 1, for a screen of that size.
  virtual Vector2 eyeTextureSize(Vector2 screen) const = 0;

  virtual void Poll(const InputState& input) = 0;
  virtual Pose headPose() const = 0;
  // Untracked (and idle) for a device without controllers.
  virtual XRControllerState controller(XRNode hand) const {
    (void)hand;
    return {};
  }
};

}  // namespace engine
