// Frame times as components read them.
#pragma once

namespace engine {

// Reads of the running engine's frame times. Without an engine every value is zero (scale one).
class Time {
 public:
  static float time();
  static float unscaledTime();
  static double realtimeSinceStartup();
  // The last frame's duration; never zero, not even for the first frame. Inside FixedUpdate, the
  // fixed step's length.
  static float deltaTime();
  static float unscaledDeltaTime();
  static int frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  // The length of a fixed step (0.02 s unless set) and the game time the fixed steps have reached.
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
};

}  // namespace engine
