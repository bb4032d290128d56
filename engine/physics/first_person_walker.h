// The first-person walker: moves and turns a rig from a move axis and a look delta, and tells whether
// the player walks.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

class CharacterController;

// Sits beside a CharacterController on the rig. Whatever drives it (an on-screen joystick and touch
// look, or keys and the mouse in the window) sets the move axis and adds look deltas; every frame the
// walker turns the rig about the world's up axis and tilts `head` (the camera's object), then walks
// the character collider along the rig's heading, with gravity. Turning works while the character
// collider is switched off; walking does not.
class FirstPersonWalker : public Component {
 public:
  float walkSpeed = 3;          // units per second at a full move axis
  float lookSensitivity = 1;    // degrees per unit of look delta
  float maxPitch = 80;          // the head tilts at most this far up or down
  Ref<SceneObject> head;

  // x strafes right, y walks forward; a longer axis than 1 is cut to 1. It stays until set again.
  void SetMoveAxis(Vector2 axis);
  Vector2 moveAxis() const { return moveAxis_; }
  // x turns right, y tilts the head up; deltas add up until the next frame uses them.
  void AddLookDelta(Vector2 delta);
  // The last frame moved the player along the ground at the player's asking.
  bool IsWalking() const { return walking_; }

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Look();
  void Walk(CharacterController& controller);

  Vector2 moveAxis_;
  Vector2 lookDelta_;
  float pitch_ = 0;
  float fallSpeed_ = 0;
  bool walking_ = false;
};

}  // namespace engine
