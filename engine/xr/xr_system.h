// The XR layer of one engine: the device registry, the loaded device, XR render settings and the camera rig.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/extension.h"
#include "engine/xr/xr_device_driver.h"
#include "engine/xr/xr_types.h"

namespace engine {

class Engine;

// A requested device load; it is done at the start of the next frame (a routine may co_await it).
class XRDeviceLoad {
 public:
  bool IsDone() const { return done_; }
  // False for an unknown name, or when a later request in the same frame replaced this one.
  bool succeeded() const { return succeeded_; }

 private:
  friend class XRSystem;
  bool done_ = false;
  bool succeeded_ = false;
};

// Holds the registered devices (none, the phone viewer and the simulated headset to begin with) and the
// loaded one. Once per frame, before the UI's input, it applies a load requested in an earlier frame,
// polls the loaded device and, while XR is on, puts the main camera where the head is: the head pose
// becomes the camera's local pose, so the camera's parent is the rig's tracking space.
class XRSystem : public EngineExtension {
 public:
  explicit XRSystem(Engine& engine);
  ~XRSystem() override;
  static XRSystem& Current();

  // Replaces a device of the same name (names compare ignoring case).
  void RegisterDevice(std::unique_ptr<XRDeviceDriver> device);
  XRDeviceDriver* FindDevice(std::string_view name) const;
  template <class T> T* Device() const {
    for (const auto& d : devices_) {
      if (auto* typed = dynamic_cast<T*>(d.get())) return typed;
    }
    return nullptr;
  }
  std::vector<std::string> supportedDevices() const;

  // "" or "None" unloads (XR goes off). An unknown name is an error and keeps the loaded device.
  std::shared_ptr<XRDeviceLoad> LoadDeviceByName(std::string_view name);
  XRDeviceDriver* loadedDevice() const { return loaded_; }
  std::string loadedDeviceName() const { return loaded_ ? loaded_->name() : std::string(); }

  // On while requested and a device is loaded; the request survives a load in the same frame, and
  // unloading the device clears it.
  bool enabled() const { return enableRequested_ && loaded_ != nullptr; }
  void SetEnabled(bool enabled) { enableRequested_ = enabled; }

  float eyeTextureResolutionScale() const { return eyeScale_; }
  // Positive; anything else is an error and keeps the scale.
  void SetEyeTextureResolutionScale(float scale);
  // 0 while XR is off.
  int eyeTextureWidth() const;
  int eyeTextureHeight() const;

  // Multisampling of the render quality: 0 (off), 2, 4 or 8; anything else is an error and keeps it.
  int antiAliasing() const { return antiAliasing_; }
  void SetAntiAliasing(int samples);

  Pose headPose() const { return head_; }
  // The head has no controls: idle.
  const XRControllerState& controller(XRNode hand) const { return hand == XRNode::Head ? idle_ : controllers_[Slot(hand)]; }
  const XRControllerState& previousController(XRNode hand) const { return hand == XRNode::Head ? idle_ : previous_[Slot(hand)]; }

  // The frame's XR step; later calls in the same frame do nothing (the UI calls it before it reads poses).
  void Sync();
  void PreFrame() override { Sync(); }

 private:
  struct PendingLoad {
    XRDeviceDriver* device;
    int requestedFrame;
    std::vector<std::shared_ptr<XRDeviceLoad>> handles;
  };
  static int Slot(XRNode hand) { return hand == XRNode::LeftHand ? 0 : 1; }
  void ApplyPendingLoad(int frame);
  void FollowHead() const;

  Engine& engine_;
  std::vector<std::unique_ptr<XRDeviceDriver>> devices_;
  XRDeviceDriver* loaded_ = nullptr;
  std::unique_ptr<PendingLoad> pending_;
  bool enableRequested_ = false;
  float eyeScale_ = 1;
  int antiAliasing_ = 0;
  int syncedFrame_ = -1;
  Pose head_;
  XRControllerState controllers_[2];
  XRControllerState previous_[2];
  XRControllerState idle_;
};

}  // namespace engine
