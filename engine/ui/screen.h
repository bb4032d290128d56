// The screen as the UI sees it.
#pragma once

namespace engine {

// The screen as the UI sees it, in pixels (the desktop window or a test sets it).
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);
};

}  // namespace engine
