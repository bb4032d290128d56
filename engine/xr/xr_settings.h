// XR render settings and the render quality, as static reads of the running engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xr/xr_system.h"

namespace engine {

// The device to load, XR rendering on or off, and the eye textures' resolution scale.
class XRSettings {
 public:
  static constexpr const char* kNone = "";
  static constexpr const char* kPhoneViewer = "PhoneViewer";
  static constexpr const char* kSimulatedHeadset = "SimulatedHeadset";

  // Takes effect at the start of the next frame.
  static std::shared_ptr<XRDeviceLoad> LoadDeviceByName(std::string_view name) { return XRSystem::Current().LoadDeviceByName(name); }
  static std::string loadedDeviceName() { return XRSystem::Current().loadedDeviceName(); }
  static std::vector<std::string> supportedDevices() { return XRSystem::Current().supportedDevices(); }
  static bool isDeviceActive() { return XRSystem::Current().loadedDevice() != nullptr; }
  static bool enabled() { return XRSystem::Current().enabled(); }
  static void SetEnabled(bool enabled) { XRSystem::Current().SetEnabled(enabled); }
  static float eyeTextureResolutionScale() { return XRSystem::Current().eyeTextureResolutionScale(); }
  static void SetEyeTextureResolutionScale(float scale) { XRSystem::Current().SetEyeTextureResolutionScale(scale); }
  static int eyeTextureWidth() { return XRSystem::Current().eyeTextureWidth(); }
  static int eyeTextureHeight() { return XRSystem::Current().eyeTextureHeight(); }
};

// The render quality: multisampled anti-aliasing.
class QualitySettings {
 public:
  static int antiAliasing() { return XRSystem::Current().antiAliasing(); }
  static void SetAntiAliasing(int samples) { XRSystem::Current().SetAntiAliasing(samples); }
};

}  // namespace engine
