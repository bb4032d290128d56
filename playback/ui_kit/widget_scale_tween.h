#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/routine.h"
#include "engine/math/vector2.h"

// Pulses its object: after `delay` seconds its scale moves to `scaleSize` and back, each way in
// `animatTime` seconds with a sine ease-in, without end.
class FLScaleTween : public engine::Component {
 public:
  float delay = 0;
  engine::Vector2 scaleSize{1, 1};
  float animatTime = 0.5f;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine PingPong();
};
