/*
 * Answers time reads from the current engine's frame times, narrowed to float where the function
 * returns one. The calls first check that an engine exists; without one, reads give fixed
 * fallbacks and the setters do nothing.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {

float Time::time() { return Engine::Exists() ? static_cast<float>(Engine::Current().frameTimes().time) : 0.f; }

float Time::unscaledTime() {
  return Engine::Exists() ? static_cast<float>(Engine::Current().frameTimes().unscaledTime) : 0.f;
}

// Stays a double because a float gets coarse as time grows: near 100000 s its steps are about
// 0.008 s.
double Time::realtimeSinceStartup() { return Engine::Exists() ? Engine::Current().realtimeSinceStartup() : 0.0; }

float Time::deltaTime() {
  if (!Engine::Exists()) return 0.f;
  const FrameTimes& times = Engine::Current().frameTimes();
  return static_cast<float>(times.inFixedStep ? times.fixedDeltaTime : times.deltaTime);
}

float Time::unscaledDeltaTime() {
  return Engine::Exists() ? static_cast<float>(Engine::Current().frameTimes().unscaledDeltaTime) : 0.f;
}

int Time::frameCount() { return Engine::Exists() ? Engine::Current().frameTimes().frameCount : 0; }

float Time::timeScale() {
  return Engine::Exists() ? static_cast<float>(Engine::Current().frameTimes().timeScale) : 1.f;
}

void Time::SetTimeScale(float scale) {
  if (Engine::Exists()) Engine::Current().SetTimeScale(scale);
}

float Time::fixedDeltaTime() {
  // The fallback is a usable step length and not zero, so code that divides by it gets 50 steps a
  // second.
  return Engine::Exists() ? static_cast<float>(Engine::Current().frameTimes().fixedDeltaTime) : 0.02f;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (Engine::Exists()) Engine::Current().SetFixedDeltaTime(seconds);
}

float Time::fixedTime() { return Engine::Exists() ? static_cast<float>(Engine::Current().frameTimes().fixedTime) : 0.f; }

}  // namespace engine
