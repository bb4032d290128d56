// The values an XR device reports: tracked nodes, poses and controller states.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class XRNode { Head = 0, LeftHand = 1, RightHand = 2 };

// A position and rotation, in the device's tracking space unless said otherwise.
struct Pose {
  Vector3 position;
  Quaternion rotation;
};

enum class XRButton { Trigger, Grip, Primary, Secondary, Menu, Back, ThumbstickClick, TouchpadClick };

// One hand controller as the device reports it in a frame.
struct XRControllerState {
  static constexpr float kPressThreshold = 0.5f;  // trigger and grip count as pressed from here

  bool tracked = false;
  Pose pose;
  float trigger = 0;  // 0..1
  float grip = 0;     // 0..1
  unsigned buttons = 0;  // one bit per XRButton other than the trigger and the grip
  Vector2 thumbstick;    // -1..1 each
  Vector2 touchpad;      // -1..1 each, while touched
  bool touchpadTouched = false;

  static constexpr unsigned Bit(XRButton button) { return 1u << static_cast<unsigned>(button); }
  bool IsPressed(XRButton button) const {
    if (button == XRButton::Trigger) return trigger >= kPressThreshold;
    if (button == XRButton::Grip) return grip >= kPressThreshold;
    return (buttons & Bit(button)) != 0;
  }
};

}  // namespace engine
