// A camera turned by the phone's gyroscope, set one second after start to the heading it had in the scene.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class GyroCamera : public engine::Component {
 public:
  float _initialYAngle = 0;
  float _appliedGyroYAngle = 0;
  float _calibrationYAngle = 0;
  engine::Ref<engine::SceneObject> _rawGyroRotation;
  float _tempSmoothing = 0;
  float _smoothing = 1.0f;

  void Delay(float seconds, std::function<void()> action);
  // Zero or fewer frames runs the action at once.
  void DelayFrames(int frames, std::function<void()> action);
  void CalibrateYAngle();

 protected:
  void Start() override;
  void Update() override;

 private:
  static engine::Routine AfterSeconds(float seconds, std::function<void()> action);
  static engine::Routine AfterFrames(int frames, std::function<void()> action);
  bool gyroEnabled_ = false;
};
