// Objects that turn by themselves: at a constant speed, or with the first finger's drag.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"

namespace KestrionCommons::Utils {

// Turns about its axis, in its own space, at a constant speed.
class AutoRotation : public engine::Component {
 public:
  float degPerSec = 60;
  engine::Vector3 rotAxis = engine::Vector3::up();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
};

// Yaws with the horizontal movement of the first touch, in its own space.
class TouchRotation : public engine::Component {
 public:
  float _speed = 0;
  engine::Vector3 _rotation;  // x and z keep their scene values

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace KestrionCommons::Utils
