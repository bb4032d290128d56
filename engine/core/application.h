// What the running app is: product name, version, opening addresses, focus and pause.
#pragma once

#include <string>

#include "engine/core/engine_event.h"
#include "engine/services/open_url.h"

namespace engine {

// What the running engine was started as, and whether it has the user's attention.
class Application {
 public:
  static std::string productName();
  static std::string version();
  // Opens an http(s) address in the desktop's browser.
  static void OpenURL(const std::string& url) { OpenUrlInBrowser(url); }

  // The window (or a test) reports focus and pause changes at any time; each change is delivered at the
  // start of the next frame, after the pre-frame services (window input) and before Start and Update,
  // in the order reported: first to OnApplicationFocus / OnApplicationPause of every active and enabled
  // component, then to the listeners. A report equal to the previous one is no change.
  static void SetFocus(bool hasFocus);
  static void SetPaused(bool paused);
  // The state as last delivered; the application starts focused and running.
  static bool isFocused();
  static bool isPaused();
  static EngineEvent<bool>& focusChanged();
  static EngineEvent<bool>& pauseChanged();
};

}  // namespace engine
