// The screen as the UI sees it: size, density, orientation and sleep timeout.
#pragma once

#include "engine/device/orientation.h"

namespace engine {

// The screen as the UI sees it, in pixels (the desktop window or a test sets it).
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);

  // As last set; before that, the shape of the screen (portrait when it is at least as tall as wide,
  // else landscape left).
  static ScreenOrientation orientation();
  // A portrait or landscape orientation lays the screen out at once, swapping width and height when its
  // shape differs. AutoRotation turns it with the device's reported orientation, at once and then at the
  // start of each frame.
  static void SetOrientation(ScreenOrientation orientation);
  // Seconds, or SleepTimeout::NeverSleep / SleepTimeout::SystemSetting; the window keeps the display awake.
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
};

}  // namespace engine
