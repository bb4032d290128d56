/*
 * Turns gathered look deltas and a held move axis into one frame of turning, walking and falling.
 * Update looks first, so the walk already follows the new heading, and then moves through the
 * CharacterController beside it. The walking report comes from how far the rig really moved, not
 * from what was asked. Fall speed carries over between frames and is cleared on landing, on
 * disable and while the controller is off.
 */
#include "engine/physics/first_person_walker.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/math/mathf.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

// Gates only the walking report; a smaller axis still moves the rig.
constexpr float kDeadZone = 1e-3f;

}  // namespace

void FirstPersonWalker::Fields(FieldVisitor& visitor) {
  visitor.Field("walkSpeed", walkSpeed);
  visitor.Field("lookSensitivity", lookSensitivity);
  visitor.Field("maxPitch", maxPitch);
  visitor.Field("head", head);
}

void FirstPersonWalker::SetMoveAxis(Vector2 axis) {
  const float length = axis.magnitude();
  // Dividing by the length keeps the direction: (3, 4) becomes (0.6, 0.8). Shorter axes stay as
  // they are, so half an axis walks at half speed.
  moveAxis_ = length > 1 ? axis / length : axis;
}

void FirstPersonWalker::AddLookDelta(Vector2 delta) {
  lookDelta_.x += delta.x;
  lookDelta_.y += delta.y;
}

void FirstPersonWalker::Start() {
  // Euler angles can come back as 330 for a head tilted 30 up; DeltaAngle makes that -30, which
  // the clamp in Look needs.
  if (head) pitch_ = Mathf::DeltaAngle(0, head->transform().localEulerAngles().x);
}

void FirstPersonWalker::OnDisable() {
  walking_ = false;
  fallSpeed_ = 0;
  // Drops unused turning so that the view does not jump when the walker is enabled again. The move
  // axis is kept.
  lookDelta_ = {};
}

void FirstPersonWalker::Update() {
  Look();
  walking_ = false;
  CharacterController* controller = GetComponent<CharacterController>();
  if (controller && controller->isActiveAndEnabled()) {
    Walk(*controller);
  } else {
    fallSpeed_ = 0;
  }
}

void FirstPersonWalker::Look() {
  const Vector2 delta = lookDelta_ * lookSensitivity;
  lookDelta_ = {};
  if (delta.x != 0) transform().Rotate(Vector3::up(), delta.x, Space::World);
  if (head && delta.y != 0) {
    // Tilting up is a negative turn about the right axis.
    pitch_ = Mathf::Clamp(pitch_ - delta.y, -maxPitch, maxPitch);
    Transform& headTransform = head->transform();
    const Vector3 angles = headTransform.localEulerAngles();
    headTransform.SetLocalEulerAngles({pitch_, angles.y, angles.z});
  }
}

void FirstPersonWalker::Walk(CharacterController& controller) {
  const float seconds = Time::deltaTime();
  Vector3 forward = transform().forward();
  forward.y = 0;
  // Restores full length after flattening, so a tilted rig walks no slower.
  forward = forward.normalized();
  const Vector3 right = Vector3::Cross(Vector3::up(), forward);
  const bool asked = moveAxis_.magnitude() > kDeadZone;
  const Vector3 across = (right * moveAxis_.x + forward * moveAxis_.y) * walkSpeed * seconds;
  fallSpeed_ += Physics::gravity().y * seconds;
  const Vector3 before = transform().position();
  controller.Move(across + Vector3::up() * (fallSpeed_ * seconds));
  // Without this the speed would keep growing while standing, and stepping off a ledge would start
  // with a plunge.
  if (controller.isGrounded() && fallSpeed_ < 0) fallSpeed_ = 0;
  Vector3 step = transform().position() - before;
  step.y = 0;
  // The limit is on the squared length, so a step must exceed 1e-5 units; pushing straight into a
  // wall therefore does not count as walking.
  walking_ = asked && step.sqrMagnitude() > 1e-10f;
}

}  // namespace engine
