/*
 * Animates an object's scale with a routine that waits, takes the present scale as its start and
 * then tweens to the target and back in a loop.
 */
#include "playback/ui_kit/widget_scale_tween.h"

#include <cmath>
#include <numbers>

#include "engine/ui/rect_transform.h"
#include "foundation/tween.h"

namespace {

float EaseInSine(float a) { return 1 - std::cos(a * std::numbers::pi_v<float> / 2); }

}  // namespace

void FLScaleTween::Start() {
  if (GetComponent<engine::RectTransform>() != nullptr) StartRoutine(PingPong());
}

engine::Routine FLScaleTween::PingPong() {
  co_await engine::Seconds(delay);
  auto* rect = GetComponent<engine::RectTransform>();
  const engine::Vector2 from = rect->localScale();
  const engine::Vector2 to = scaleSize;
  auto scaleAt = [rect, from, to](float eased) {
    rect->SetLocalScale({from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased});
  };
  // A zero or negative time jumps to the target and stays there.
  if (animatTime <= 0) {
    scaleAt(1);
    co_return;
  }
  for (;;) {
    co_await KRCommonLib::Tween::Tweening(animatTime, [scaleAt](float a) { scaleAt(EaseInSine(a)); });
    // The same curve run backwards: halfway it stands at 1 - cos(pi/4) = 0.29, so the return
    // starts fast and slows into the start scale.
    co_await KRCommonLib::Tween::Tweening(animatTime, [scaleAt](float a) { scaleAt(EaseInSine(1 - a)); });
  }
}

void FLScaleTween::Fields(engine::FieldVisitor& v) {
  v.Field("delay", delay);
  v.Field("scaleSize", scaleSize);
  v.Field("animatTime", animatTime);
}
