/*
 * Turns the camera to the phone's attitude through a helper object that holds the converted
 * reading. Start creates the helper and schedules the calibration, Update converts and applies
 * each reading, and CalibrateYAngle works out the heading offset that Update subtracts from then
 * on. Without a gyroscope at start the helper is never made and Update does nothing.
 */
#include "playback/device/gyro_camera.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"

// The device feeds the gyroscope only where it has one (the desktop window's mouse stands in for it), so
// an enabled feed at start is what having a gyroscope means here.
void GyroCamera::Start() {
  if (!engine::Input::gyroEnabled()) {
    engine::Input::state().SetGyroEnabled(false);
    engine::Log::Info("No Gyro detected");
    return;
  }
  engine::Log::Info("gyro detected");
  gyroEnabled_ = true;
  _initialYAngle = transform().eulerAngles().y;
  engine::Transform* parent = transform().parent();
  // The helper is a sibling of the camera, not its child, so turning the camera does not turn the
  // reading with it.
  engine::SceneObject& raw = parent ? parent->sceneObject().CreateChild("GyroRaw") : sceneObject().scene()->CreateObject("GyroRaw");
  raw.transform().SetPositionAndRotation(transform().position(), transform().rotation());
  _rawGyroRotation = engine::Ref<engine::SceneObject>(&raw);
  // The wait lets Update record a heading first, since the calibration reads _appliedGyroYAngle.
  Delay(1, [this] { CalibrateYAngle(); });
}

void GyroCamera::Update() {
  engine::SceneObject* raw = _rawGyroRotation.Get();
  if (!gyroEnabled_ || !engine::Input::gyroEnabled() || !raw) return;
  const engine::Attitude a = engine::Input::gyroAttitude();
  engine::Transform& rawTransform = raw->transform();
  // The gyroscope's right-handed frame to the world's.
  rawTransform.SetRotation(engine::Quaternion(a.x, a.y, a.z, a.w));
  rawTransform.Rotate({0, 0, 180}, engine::Space::Self);
  rawTransform.Rotate({90, 180, 0}, engine::Space::World);
  // The heading is read before the offset is taken off. Read afterwards, it would already contain
  // the last calibration, and calibrating again would give a wrong offset.
  _appliedGyroYAngle = rawTransform.eulerAngles().y;
  rawTransform.Rotate({0, -_calibrationYAngle, 0}, engine::Space::World);
  transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), rawTransform.rotation(), _smoothing));
}

void GyroCamera::CalibrateYAngle() {
  _tempSmoothing = _smoothing;
  // A weight of 1 makes the next blend jump straight to the new heading instead of drifting there,
  // and the old weight returns a frame later.
  _smoothing = 1;
  _calibrationYAngle = _appliedGyroYAngle - _initialYAngle;
  DelayFrames(1, [this] { _smoothing = _tempSmoothing; });
}

void GyroCamera::Delay(float seconds, std::function<void()> action) { StartRoutine(AfterSeconds(seconds, std::move(action))); }

void GyroCamera::DelayFrames(int frames, std::function<void()> action) {
  if (frames <= 0) {
    if (action) action();
    return;
  }
  StartRoutine(AfterFrames(frames, std::move(action)));
}

// The action is taken by value so that the coroutine keeps its own copy across the wait; a
// reference could dangle by then.
engine::Routine GyroCamera::AfterSeconds(float seconds, std::function<void()> action) {
  co_await engine::Seconds(seconds);
  if (action) action();
}

engine::Routine GyroCamera::AfterFrames(int frames, std::function<void()> action) {
  co_await engine::Frames(frames);
  if (action) action();
}
