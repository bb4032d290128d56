/*
 * Runs a per-frame callback from 0 to 1, with the curved variants only wrapping the callback
 * before handing it to Tweening.
 */
#include "foundation/tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/time.h"

namespace KRCommonLib {

const Curve Tween::DefaultTweenCurve = [](float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  return a * a * (3.0f - 2.0f * a);
};

engine::Routine Tween::Tweening(float time, std::function<void(float)> step) {
  float elapsed = 0;
  while (elapsed < time) {
    step(elapsed / time);
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  // The loop can overshoot the end, so the last call passes a literal 1; a curved tween then
  // receives curve(1).
  step(1.0f);
}

engine::Routine Tween::CurveTweening(float time, Curve curve, std::function<void(float)> step) {
  return Tweening(time, [curve = std::move(curve), step = std::move(step)](float t) { step(curve(t)); });
}

engine::Routine Tween::CurveTweening(float time, std::function<void(float)> step) {
  return CurveTweening(time, DefaultTweenCurve, std::move(step));
}

}  // namespace KRCommonLib
