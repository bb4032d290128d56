#pragma once

#include <string>

namespace KestrionCommons::Analytics {

// What the platform tells about the device, as the analytics events report it.
struct DeviceInfo {
  std::string model;             // the hardware model, "PC" when the platform does not say
  std::string name;              // the host name
  std::string type;              // the kind of device
  std::string uniqueIdentifier;  // stable per machine and app, not the machine id itself
  bool editor = false;           // the program never runs inside an engine editor

  static DeviceInfo Read();
};

}  // namespace KestrionCommons::Analytics
