#include "backend/activity/platforms.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/xr/xr_device.h"

namespace KestrionCommons::Utils {

namespace {

// The loaded XR device's model; a model that cannot be read counts as none (no headset kind).
std::string XRDeviceModelName() {
  try {
    return engine::XRDevice::model();
  } catch (const engine::XRError& e) {
    engine::Log::Warning(e.what());
    return {};
  }
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return lower;
}

}  // namespace

Platforms::VRDevice Platforms::GetDevice() { return GetDevice(XRDeviceModelName()); }

Platforms::VRDevice Platforms::GetDevice(std::string_view modelName) {
  const std::string name = AsciiLower(modelName);
  const auto has = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
  // First match wins: "go" is tested before "quest" and "rift s", as the rule is written.
  if (has("vive")) return VRDevice::HtcVive;
  if (!has("oculus")) return VRDevice::Unhandled;
  if (has("go")) return VRDevice::OculusGo;
  if (has("quest")) return VRDevice::OculusQuest;
  if (has("rift s")) return VRDevice::OculusRiftS;
  return VRDevice::OculusRift;
}

std::string_view Platforms::Name(VRDevice device) {
  switch (device) {
    case VRDevice::HtcVive: return "HtcVive";
    case VRDevice::OculusQuest: return "OculusQuest";
    case VRDevice::OculusRift: return "OculusRift";
    case VRDevice::OculusRiftS: return "OculusRiftS";
    case VRDevice::OculusGo: return "OculusGo";
    case VRDevice::Unhandled: break;
  }
  return "Unhandled";
}

}  // namespace KestrionCommons::Utils
