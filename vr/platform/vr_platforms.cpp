/*
 * Turns the model name reported by the XR device into a VRDevice value. GetDevice checks presence
 * first, then matches the lowercased name against known substrings; a name that matches none ends
 * as Unhandled.
 */
#include "vr/platform/vr_platforms.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/xr/xr_device.h"

namespace KestrionCommons::Vr {
namespace {

constexpr const char* kNotPresent = "XR DEVICE NOT PRESENT";

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

VrPlatforms::VRDevice VrPlatforms::GetDevice() {
  if (!engine::XRDevice::isPresent()) {
    engine::Log::Info(kNotPresent);
    return VRDevice::Unhandled;
  }
  std::string model;
  try {
    model = Lower(engine::XRDevice::model());
  } catch (const std::exception& e) {
    engine::Log::Info(e.what());
    engine::Log::Info(kNotPresent);
    return VRDevice::Unhandled;
  }
  // Plain substring tests in this order: "go" anywhere in an Oculus name wins over the other models.
  if (Has(model, "vive")) return VRDevice::HtcVive;
  // An Oculus name with none of the three marks falls through to the Rift: "Oculus Rift S" gives
  // OculusRiftS, "Oculus Rift CV1" gives OculusRift.
  if (Has(model, "oculus")) {
    if (Has(model, "go")) return VRDevice::OculusGo;
    if (Has(model, "quest")) return VRDevice::OculusQuest;
    if (Has(model, "rift s")) return VRDevice::OculusRiftS;
    return VRDevice::OculusRift;
  }
  if (Has(model, "quest")) return VRDevice::OculusQuest;
  engine::Log::Info(kNotPresent);
  return VRDevice::Unhandled;
}

}  // namespace KestrionCommons::Vr
