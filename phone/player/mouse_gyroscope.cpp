#include "phone/player/mouse_gyroscope.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"

namespace OrvoMobilePlayer::UI {

void MouseGyroscope::Awake() {
  if (engine::Input::gyroEnabled()) return;
  feeding_ = true;
  engine::Input::state().SetGyroEnabled(true);
  Feed();
}

void MouseGyroscope::Update() {
  if (!feeding_) return;
  const engine::Vector2 mouse = engine::Input::mousePosition();
  const engine::Vector2 moved = seen_ ? mouse - last_ : engine::Vector2{};
  last_ = mouse;
  seen_ = true;
  if (!engine::Input::GetMouseButton(1) || (moved.x == 0 && moved.y == 0)) return;
  yaw += moved.x * degreesPerPixel;
  pitch = std::clamp(pitch - moved.y * degreesPerPixel, -89.0f, 89.0f);
  Feed();
}

// The attitude a phone held this way reports: the inverse of the gyroscope camera's conversion
// (a half turn about the device's z, then a quarter turn up and a half turn about the vertical).
void MouseGyroscope::Feed() {
  const engine::Quaternion look = engine::Quaternion::Euler(pitch, yaw, 0);
  const engine::Quaternion a = engine::Quaternion::Inverse(engine::Quaternion::Euler(90, 180, 0)) * look *
                               engine::Quaternion::Inverse(engine::Quaternion::Euler(0, 0, 180));
  engine::Input::state().SetGyroAttitude({a.x, a.y, a.z, a.w});
}

void MouseGyroscope::Fields(engine::FieldVisitor& v) { v.Field("degreesPerPixel", degreesPerPixel); }

}  // namespace OrvoMobilePlayer::UI
