// What the device is: battery, model, platform, its per-install id and the build serial stand-in.
#pragma once

#include <filesystem>
#include <string>

#include "engine/device/battery.h"

namespace engine {

// Static reads of the running device, as the app reads them. Battery and model come from the kernel's
// system folder (/sys; a test points it at a fake one), read anew on every call.
class SystemInfo {
 public:
  // 0..1, or -1 when the device has no battery or it cannot be read.
  static float batteryLevel();
  static BatteryStatus batteryStatus();
  // The maker and product name the firmware reports (or the device tree's model), else "Unknown".
  static std::string deviceModel();
  // The operating system's name ("Linux").
  static std::string platformName();
  // The per-install random id (engine/device/device_id.h), made once under the app's config folder.
  static std::string deviceUniqueIdentifier();
  // The stand-in of the build serial number: derived from the per-install id, never from the hardware.
  static std::string buildSerial();

  static void SetSystemFolder(std::filesystem::path folder);
};

}  // namespace engine
