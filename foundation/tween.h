#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace KRCommonLib {

// A shaping curve over 0..1, as the tweens and value animations take it.
using Curve = std::function<float(float)>;

// Drives a value from 0 to 1 over a time span, one step per frame. The routines are returned unstarted.
class Tween {
 public:
  // Ease in and out with flat ends: 3a² − 2a³ over 0..1, clamped outside.
  static const Curve DefaultTweenCurve;

  // Calls `step` with elapsed / time once per frame (0 first), then with exactly 1; a time of 0 or less
  // gives a single call with 1.
  static engine::Routine Tweening(float time, std::function<void(float)> step);
  static engine::Routine CurveTweening(float time, Curve curve, std::function<void(float)> step);
  static engine::Routine CurveTweening(float time, std::function<void(float)> step);
};

}  // namespace KRCommonLib
