/*
 * Orbits a camera by turning the focus object it hangs from and sliding it along its own z axis.
 * Yaw, pitch and zoom are kept as numbers and written to the transforms by Rotate and Zoom.
 * Missing references are skipped while the numbers still change.
 */
#include "playback/device/model_view.h"

#include <algorithm>
#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/ui/screen.h"

// The zoom percentage is left alone, so the next Zoom continues from it and moves the camera off
// the default position.
void ModelView::ResetView() {
  yaw_ = _defaultAngles.y;
  pitch_ = _defaultAngles.x;
  if (engine::Camera* camera = _camera.Get()) camera->transform().SetLocalPosition(_defaultPosition);
  if (engine::SceneObject* focus = _cameraFocus.Get()) focus->transform().SetLocalEulerAngles(_defaultAngles);
}

// With the defaults, 0.5 gives t = 1 - 0.5^1.5 = 0.646 and z = -20 + 15 * 0.646 = -10.3. The clamp
// also keeps the base of the power from going negative, which would yield NaN.
void ModelView::Zoom(float percent) {
  zoomPercent_ = std::clamp(zoomPercent_ + percent, 0.0f, 1.0f);
  // Fast far away, slow near the model.
  const float t = 1 - std::pow(1 - zoomPercent_, _zoomSpeed);
  if (engine::Camera* camera = _camera.Get()) {
    camera->transform().SetLocalPosition({0, 0, -_maxZoom + (-_minZoom + _maxZoom) * t});
  }
}

void ModelView::Rotate(float yaw, float pitch) {
  yaw_ += _rotationSpeed * yaw;
  // Pitch is limited while yaw runs on freely, past 360 if need be.
  pitch_ = std::clamp(pitch_ + _rotationSpeed * pitch, _minPitch, _maxPitch);
  if (engine::SceneObject* focus = _cameraFocus.Get()) {
    focus->transform().SetRotation(engine::Quaternion::AngleAxis(yaw_, engine::Vector3::up()) *
                                   engine::Quaternion::AngleAxis(pitch_, engine::Vector3::right()));
  }
}

void ModelView::SetViewport(const engine::RectTransform& rectangle) {
  engine::Camera* camera = _camera.Get();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // The size checks guard the divisions below.
  if (!camera || width <= 0 || height <= 0) return;
  // The screen rectangle is the rectangle's scaled size placed at its pivot: its lower-left corner and size.
  const engine::Rect screen = rectangle.GetScreenRect();
  // The camera takes fractions of the screen: a rectangle at x 200, 200 wide on a 400 wide screen,
  // becomes 0.5 and 0.5.
  camera->rect = engine::Rect(screen.x / width, screen.y / height, screen.width / width, screen.height / height);
}

void ModelView::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("_defaultPosition", _defaultPosition);
  visitor.Field("_defaultAngles", _defaultAngles);
  visitor.Field("_zoomSpeed", _zoomSpeed);
  visitor.Field("_minZoom", _minZoom);
  visitor.Field("_maxZoom", _maxZoom);
  visitor.Field("_rotationSpeed", _rotationSpeed);
  visitor.Field("_minPitch", _minPitch);
  visitor.Field("_maxPitch", _maxPitch);
  visitor.Field("_modelContainer", _modelContainer);
  visitor.Field("_cameraFocus", _cameraFocus);
  visitor.Field("_camera", _camera);
}
