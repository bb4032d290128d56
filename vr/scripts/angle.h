// Which side of a forward direction a target direction lies on, about an up axis.
#pragma once

#include "engine/math/vector3.h"

class Angle {
 public:
  // 1 on the positive side, -1 on the negative one, 0 straight ahead or behind.
  static float AngleDir(engine::Vector3 forward, engine::Vector3 targetDirection, engine::Vector3 up) {
    const float side = engine::Vector3::Dot(engine::Vector3::Cross(forward, targetDirection), up);
    return side > 0 ? 1.0f : (side < 0 ? -1.0f : 0.0f);
  }
};
