/*
 * Applies a small turn to the object's own transform each frame, from a set speed or from the
 * first finger's movement.
 */
#include "foundation/behaviours/rotations.h"

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace KestrionCommons::Utils {

void AutoRotation::Start() { rotAxis = rotAxis.normalized(); }

void AutoRotation::Update() {
  transform().Rotate(rotAxis, degPerSec * engine::Time::deltaTime(), engine::Space::Self);
}

void AutoRotation::Fields(engine::FieldVisitor& v) {
  v.Field("degPerSec", degPerSec);
  v.Field("rotAxis", rotAxis);
}

void TouchRotation::Update() {
  if (engine::Input::touchCount() < 1) return;
  // At a _speed of 2, 30 px in a 1/60 s frame turn it 1 degree. Only y is replaced.
  _rotation.y = engine::Input::GetTouch(0).deltaPosition.x * engine::Time::deltaTime() * _speed;
  transform().Rotate(_rotation, engine::Space::Self);
}

void TouchRotation::Fields(engine::FieldVisitor& v) {
  v.Field("_speed", _speed);
  v.Field("_rotation", _rotation);
}

}  // namespace KestrionCommons::Utils
