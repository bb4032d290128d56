// Screen and device orientations, the sleep timeout values, and the device's reported orientation.
#pragma once

#include <optional>

#include "engine/core/extension.h"

namespace engine {

// How the app asks the screen to be laid out.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// How the device is held, as its sensors report it.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

// Per engine: the screen's requested orientation and layout, the device's report and the sleep timeout.
// Screen (engine/ui/screen.h) reads and writes it; DeviceInput reads it.
class ScreenState : public EngineExtension {
 public:
  static ScreenState& Current();

  std::optional<ScreenOrientation> requested;
  // The portrait or landscape orientation the screen is laid out in, once one was set.
  std::optional<ScreenOrientation> layout;
  std::optional<DeviceOrientation> reported;
  int sleepTimeout = SleepTimeout::SystemSetting;
};

// The orientation the device reports. A desktop has no sensor: the window (or a test) may report one;
// without a report the device is taken to be held the way the screen was last laid out (Unknown before).
class DeviceInput {
 public:
  static DeviceOrientation orientation();
  static void ReportOrientation(DeviceOrientation orientation);
};

}  // namespace engine
