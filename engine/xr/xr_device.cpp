/*
 * Answers a program's questions about the loaded device. Presence and model are asked of the
 * driver at each call, while poses and buttons come from the state XRSystem holds for this frame
 * and the last. World poses are the tracked ones carried through the main camera's parent.
 */
#include "engine/xr/xr_device.h"

#include "engine/core/engine.h"
#include "engine/world/camera.h"
#include "engine/xr/xr_system.h"

namespace engine {

bool XRDevice::isPresent() {
  if (!Engine::Exists()) return false;
  const XRDeviceDriver* device = XRSystem::Current().loadedDevice();
  return device && device->isPresent();
}

std::string XRDevice::model() {
  if (!Engine::Exists()) return {};
  const XRDeviceDriver* device = XRSystem::Current().loadedDevice();
  if (device == nullptr) return {};
  std::optional<std::string> model = device->model();
  if (!model) throw XRError("The XR device " + device->name() + " reports no model name");
  return *model;
}

Pose XRDevice::GetNodePose(XRNode node) {
  XRSystem& xr = XRSystem::Current();
  return node == XRNode::Head ? xr.headPose() : xr.controller(node).pose;
}

std::optional<Pose> XRDevice::GetNodeWorldPose(XRNode node) {
  XRSystem& xr = XRSystem::Current();
  if (xr.loadedDevice() == nullptr) return std::nullopt;
  // Only controllers carry a tracked flag, so the head skips this check.
  if (node != XRNode::Head && !xr.controller(node).tracked) return std::nullopt;
  Pose local = GetNodePose(node);
  const Camera* camera = Camera::main();
  // The parent is used, not the camera, whose local pose may already be the head's: going through
  // it would apply the head twice.
  const Transform* space = camera ? camera->transform().parent() : nullptr;
  if (space == nullptr) return local;
  return Pose{space->TransformPoint(local.position), space->rotation() * local.rotation};
}

const XRControllerState& XRDevice::GetController(XRNode hand) { return XRSystem::Current().controller(hand); }

// Trigger and grip count too, at the moment their value crosses the pressed point.
bool XRDevice::GetButtonDown(XRNode hand, XRButton button) {
  XRSystem& xr = XRSystem::Current();
  return xr.controller(hand).IsPressed(button) && !xr.previousController(hand).IsPressed(button);
}

bool XRDevice::GetButtonUp(XRNode hand, XRButton button) {
  XRSystem& xr = XRSystem::Current();
  return !xr.controller(hand).IsPressed(button) && xr.previousController(hand).IsPressed(button);
}

}  // namespace engine
