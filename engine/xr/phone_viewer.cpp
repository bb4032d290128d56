#include "engine/xr/phone_viewer.h"

#include "engine/input/input_state.h"

namespace engine {

void PhoneViewer::Poll(const InputState& input) {
  if (!input.gyroEnabled()) {
    head_.rotation = Quaternion::identity();
    return;
  }
  Attitude a = input.gyroAttitude();
  // The gyroscope's frame to the world's: half a turn about the device's own z, then a quarter turn up
  // and half a turn about the world's vertical.
  head_.rotation = Quaternion::Euler(90, 180, 0) * (Quaternion(a.x, a.y, a.z, a.w) * Quaternion::Euler(0, 0, 180));
}

}  // namespace engine
