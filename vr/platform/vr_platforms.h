// Tells the headset family from the XR device's model name.
#pragma once

namespace KestrionCommons::Vr {

class VrPlatforms {
 public:
  enum class VRDevice { Unhandled = 0, HtcVive = 1, OculusQuest = 2, OculusRift = 3, OculusRiftS = 4, OculusGo = 5 };

  // Unhandled, with the log line "XR DEVICE NOT PRESENT", for no headset or one of no known family.
  static VRDevice GetDevice();
};

}  // namespace KestrionCommons::Vr
