// Frame times as components read them.
#pragma once

namespace engine {

// Reads of the running engine's frame times. Without an engine every value is zero (scale one).
class Time {
 public:
  static float time();
  static float unscaledTime();
  static double realtimeSinceStartup();
  // The last frame's duration; never zero, not even for the first frame.
  static float deltaTime();
  static float unscaledDeltaTime();
  static int frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
};

}  // namespace engine
