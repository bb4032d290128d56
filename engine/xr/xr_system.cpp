/*
 * Owns the XR devices and carries the loaded one's state through the frame. Load requests are only
 * queued; Sync, which does its work once per frame, applies them, keeps the last controller
 * states, polls the device and copies its poses. With XR on it then moves the main camera.
 */
#include "engine/xr/xr_system.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/xr/phone_viewer.h"
#include "engine/xr/simulated_headset.h"

namespace engine {

namespace {

// Ignores case for A to Z only; other characters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

XRSystem::XRSystem(Engine& engine) : engine_(engine) {
  engine.Extension<InputSystem>();  // input is applied before the devices read it each frame
  RegisterDevice(std::make_unique<PhoneViewer>());
  RegisterDevice(std::make_unique<SimulatedHeadset>());
}

XRSystem::~XRSystem() = default;

XRSystem& XRSystem::Current() { return Engine::Current().Extension<XRSystem>(); }

void XRSystem::RegisterDevice(std::unique_ptr<XRDeviceDriver> device) {
  if (!device) return;
  for (auto& d : devices_) {
    if (SameName(d->name(), device->name())) {
      // Both pointers are moved to the new driver before the assignment below destroys the old
      // one, or they would dangle.
      if (loaded_ == d.get()) loaded_ = device.get();
      if (pending_ && pending_->device == d.get()) pending_->device = device.get();
      d = std::move(device);
      return;
    }
  }
  devices_.push_back(std::move(device));
}

XRDeviceDriver* XRSystem::FindDevice(std::string_view name) const {
  for (const auto& d : devices_) {
    if (SameName(d->name(), name)) return d.get();
  }
  return nullptr;
}

std::vector<std::string> XRSystem::supportedDevices() const {
  std::vector<std::string> names{"None"};
  for (const auto& d : devices_) names.push_back(d->name());
  return names;
}

std::shared_ptr<XRDeviceLoad> XRSystem::LoadDeviceByName(std::string_view name) {
  auto handle = std::make_shared<XRDeviceLoad>();
  XRDeviceDriver* device = nullptr;
  if (!name.empty() && !SameName(name, "None")) {
    device = FindDevice(name);
    if (device == nullptr) {
      Log::Error("No XR device is called \"" + std::string(name) + "\"; the loaded device stays");
      // Done without success, so a routine waiting on the handle goes on. A request already
      // pending is left alone.
      handle->done_ = true;
      return handle;
    }
  }
  // Requests made before the load is applied share one PendingLoad: the device is overwritten and
  // the handles collect.
  if (!pending_) pending_ = std::make_unique<PendingLoad>();
  pending_->device = device;
  pending_->requestedFrame = engine_.frameTimes().frameCount;
  pending_->handles.push_back(handle);
  return handle;
}

void XRSystem::ApplyPendingLoad(int frame) {
  // A request made in frame 7 is applied in frame 8 at the earliest.
  if (!pending_ || pending_->requestedFrame >= frame) return;
  std::unique_ptr<PendingLoad> load = std::move(pending_);
  loaded_ = load->device;
  // Unloading also drops the wish to render, so a device loaded later starts with XR off.
  if (loaded_ == nullptr) enableRequested_ = false;
  for (std::size_t i = 0; i < load->handles.size(); ++i) {
    load->handles[i]->done_ = true;
    load->handles[i]->succeeded_ = i + 1 == load->handles.size();
  }
}

void XRSystem::SetEyeTextureResolutionScale(float scale) {
  // NaN fails every comparison, so the test for scale <= 0 alone would let it through.
  if (!std::isfinite(scale) || scale <= 0) {
    Log::Error("The eye texture resolution scale must be positive; it stays " + std::to_string(eyeScale_));
    return;
  }
  eyeScale_ = scale;
}

int XRSystem::eyeTextureWidth() const {
  // loaded_ is dereferenced below, so this relies on enabled() being false while no device is
  // loaded.
  if (!enabled()) return 0;
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return static_cast<int>(std::lround(loaded_->eyeTextureSize(screen).x * eyeScale_));
}

int XRSystem::eyeTextureHeight() const {
  if (!enabled()) return 0;
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return static_cast<int>(std::lround(loaded_->eyeTextureSize(screen).y * eyeScale_));
}

void XRSystem::SetAntiAliasing(int samples) {
  if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
    Log::Error("Anti-aliasing takes 0, 2, 4 or 8 samples, not " + std::to_string(samples) + "; it stays " +
               std::to_string(antiAliasing_));
    return;
  }
  antiAliasing_ = samples;
}

void XRSystem::Sync() {
  int frame = engine_.frameTimes().frameCount;
  // A second pass in one frame would copy this frame's controllers into previous_ and lose the
  // button presses and releases.
  if (frame == syncedFrame_) return;
  syncedFrame_ = frame;
  // Comes before the poll, so a new device reports its state in the frame it is loaded.
  ApplyPendingLoad(frame);
  // Saved before anything is overwritten, even when no device is left, so a button held while
  // unloading still reports its release.
  previous_[0] = controllers_[0];
  previous_[1] = controllers_[1];
  if (loaded_ == nullptr) {
    head_ = {};
    controllers_[0] = controllers_[1] = {};
    return;
  }
  loaded_->Poll(engine_.Extension<InputSystem>().state());
  head_ = loaded_->headPose();
  controllers_[0] = loaded_->controller(XRNode::LeftHand);
  controllers_[1] = loaded_->controller(XRNode::RightHand);
  if (enabled()) FollowHead();
}

void XRSystem::FollowHead() const {
  Camera* camera = Camera::main();
  if (camera == nullptr || camera->stereoTargetEye == StereoTargetEyeMask::None) return;
  // Only the local pose is set, so the position and turn of the camera's parent still apply on
  // top.
  camera->transform().SetLocalPosition(head_.position);
  camera->transform().SetLocalRotation(head_.rotation);
}

}  // namespace engine
