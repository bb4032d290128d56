#pragma once

#include <string_view>

namespace KestrionCommons::Utils {

// The headset kind, told apart by the XR device's model name.
class Platforms {
 public:
  enum class VRDevice { Unhandled = 0, HtcVive = 1, OculusQuest = 2, OculusRift = 3, OculusRiftS = 4, OculusGo = 5 };

  // The headset kind of the XR device this process runs with.
  static VRDevice GetDevice();
  // The rule GetDevice applies to a model name, in any letter case.
  static VRDevice GetDevice(std::string_view modelName);
  // The enumerator's own name ("OculusQuest"), as activity entries record it.
  static std::string_view Name(VRDevice device);
};

}  // namespace KestrionCommons::Utils
