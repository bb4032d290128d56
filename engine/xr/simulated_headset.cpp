/*
 * Turns desktop input and directly set values into head and controller states. Each Poll turns the
 * head from mouse movement, then rebuilds what the keys press from nothing. The setters write to a
 * separate store that lasts until it is set again, and controller() merges the two stores when
 * asked.
 */
#include "engine/xr/simulated_headset.h"

#include <algorithm>
#include <utility>

#include "engine/input/input_state.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// Where each controller is held relative to the head when no pose was set.
constexpr Vector3 kHeldAt[2] = {{-0.2f, -0.3f, 0.4f}, {0.2f, -0.3f, 0.4f}};

// Trigger and grip are not in the table because they are analog values, which ReadKeys fills
// itself.
constexpr std::pair<KeyCode, XRButton> kButtonKeys[] = {
    {KeyCode::E, XRButton::Primary},        {KeyCode::Q, XRButton::Secondary},
    {KeyCode::Tab, XRButton::Menu},         {KeyCode::Escape, XRButton::Back},
    {KeyCode::F, XRButton::ThumbstickClick}, {KeyCode::Return, XRButton::TouchpadClick},
};

// Opposite keys held together cancel to 0.
float KeyAxis(const InputState& input, KeyCode positive, KeyCode negative) {
  return (input.GetKey(positive) ? 1.0f : 0.0f) - (input.GetKey(negative) ? 1.0f : 0.0f);
}

// Chooses the whole vector, not each axis: keys {1, 0} over set {0.5, -1} give {1, 0}. Keys that
// cancel out count as none, so the set value shows.
Vector2 Either(Vector2 keys, Vector2 set) { return keys.x != 0 || keys.y != 0 ? keys : set; }

}  // namespace

Vector2 SimulatedHeadset::eyeTextureSize(Vector2 screen) const {
  (void)screen;  // a headset's eye textures do not depend on the desktop window
  return {1440, 1600};
}

void SimulatedHeadset::Poll(const InputState& input) {
  Look(input);
  ReadKeys(input);
}

void SimulatedHeadset::Look(const InputState& input) {
  Vector2 mouse = input.mousePosition();
  // The first poll has no earlier position, so it counts as no movement instead of a jump.
  Vector2 moved = mouseSeen_ ? mouse - lastMouse_ : Vector2{};
  // Kept up to date while the button is up too, so pressing it does not turn the head by earlier
  // movement.
  lastMouse_ = mouse;
  mouseSeen_ = true;
  if (!input.GetMouseButton(1) || (moved.x == 0 && moved.y == 0)) return;
  Vector3 angles = head_.rotation.eulerAngles();
  // DeltaAngle brings the pitch into -180 to 180 before the clamp, so 350 counts as -10. Moving up
  // subtracts: 50 pixels lower the angle by 10 degrees, which looks up. The limit of 89 stops the
  // head short of vertical.
  float pitch = Mathf::Clamp(Mathf::DeltaAngle(0, angles.x) - moved.y * kDegreesPerPixel, -89, 89);
  float yaw = angles.y + moved.x * kDegreesPerPixel;
  head_.rotation = Quaternion::Euler(pitch, yaw, angles.z);
}

void SimulatedHeadset::ReadKeys(const InputState& input) {
  // Both hands are cleared, so when Shift changes, nothing stays held on the hand that lost the
  // keys.
  keys_[0] = keys_[1] = XRControllerState{};
  bool left = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  XRControllerState& k = keys_[left ? 0 : 1];
  k.trigger = input.GetMouseButton(0) ? 1.0f : 0.0f;
  k.grip = input.GetKey(KeyCode::G) ? 1.0f : 0.0f;
  for (const auto& [key, button] : kButtonKeys) {
    if (input.GetKey(key)) k.buttons |= XRControllerState::Bit(button);
  }
  k.thumbstick = {KeyAxis(input, KeyCode::D, KeyCode::A), KeyAxis(input, KeyCode::W, KeyCode::S)};
  k.touchpad = {KeyAxis(input, KeyCode::RightArrow, KeyCode::LeftArrow), KeyAxis(input, KeyCode::UpArrow, KeyCode::DownArrow)};
  k.touchpadTouched = input.GetKey(KeyCode::RightArrow) || input.GetKey(KeyCode::LeftArrow) || input.GetKey(KeyCode::UpArrow) ||
                      input.GetKey(KeyCode::DownArrow);
}

XRControllerState SimulatedHeadset::controller(XRNode hand) const {
  if (hand == XRNode::Head) return {};
  int i = Index(hand);
  const Hand& set = set_[i];
  const XRControllerState& keys = keys_[i];
  XRControllerState state;
  state.tracked = set.tracked;
  // An untracked controller reports no pose or controls, whatever is set or pressed.
  if (!state.tracked) return state;
  // The offset is turned by the head's rotation before it is added, so the hands swing round with
  // the head.
  state.pose = set.pose ? *set.pose : Pose{head_.position + head_.rotation * kHeldAt[i], head_.rotation};
  state.trigger = std::max(set.controls.trigger, keys.trigger);
  state.grip = std::max(set.controls.grip, keys.grip);
  state.buttons = set.controls.buttons | keys.buttons;
  state.thumbstick = Either(keys.thumbstick, set.controls.thumbstick);
  state.touchpadTouched = set.controls.touchpadTouched || keys.touchpadTouched;
  state.touchpad = Either(keys.touchpad, set.controls.touchpad);
  return state;
}

// Index maps everything but the left hand to 1, so without this check the head would change the
// right controller. The setters below check for the same reason.
void SimulatedHeadset::SetControllerPose(XRNode hand, std::optional<Pose> pose) {
  if (hand != XRNode::Head) set_[Index(hand)].pose = pose;
}

void SimulatedHeadset::SetControllerTracked(XRNode hand, bool tracked) {
  if (hand != XRNode::Head) set_[Index(hand)].tracked = tracked;
}

void SimulatedHeadset::SetTrigger(XRNode hand, float value) {
  if (hand != XRNode::Head) set_[Index(hand)].controls.trigger = Mathf::Clamp01(value);
}

void SimulatedHeadset::SetGrip(XRNode hand, float value) {
  if (hand != XRNode::Head) set_[Index(hand)].controls.grip = Mathf::Clamp01(value);
}

void SimulatedHeadset::SetButton(XRNode hand, XRButton button, bool pressed) {
  if (hand == XRNode::Head) return;
  // Trigger and grip are kept as values, not bits, so a press replaces a partial value with 1 and
  // a release with 0.
  if (button == XRButton::Trigger) return SetTrigger(hand, pressed ? 1.0f : 0.0f);
  if (button == XRButton::Grip) return SetGrip(hand, pressed ? 1.0f : 0.0f);
  unsigned& buttons = set_[Index(hand)].controls.buttons;
  buttons = pressed ? buttons | XRControllerState::Bit(button) : buttons & ~XRControllerState::Bit(button);
}

void SimulatedHeadset::SetThumbstick(XRNode hand, Vector2 axes) {
  if (hand != XRNode::Head) set_[Index(hand)].controls.thumbstick = {Mathf::Clamp(axes.x, -1, 1), Mathf::Clamp(axes.y, -1, 1)};
}

void SimulatedHeadset::SetTouchpad(XRNode hand, Vector2 axes, bool touched) {
  if (hand == XRNode::Head) return;
  XRControllerState& c = set_[Index(hand)].controls;
  c.touchpadTouched = touched;
  // Without a touch the given axes are dropped, so an untouched pad rests at zero.
  c.touchpad = touched ? Vector2{Mathf::Clamp(axes.x, -1, 1), Mathf::Clamp(axes.y, -1, 1)} : Vector2{};
}

}  // namespace engine
