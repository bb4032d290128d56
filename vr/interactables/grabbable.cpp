/*
 * Moves a grabbed object frame by frame. Grab and Release record the hand and switch the physics;
 * SetPosition, run from LateUpdate, then picks one of four goals: the target while the hand is
 * near it, the hand otherwise, the target again once solved and let go, or the starting pose. The
 * hint on SnapTarget is hidden or shown along the way.
 */
#include "vr/interactables/grabbable.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace KestrionCommons::Vr::Interactables {

using engine::Quaternion;
using engine::Vector3;

void Grabbable::Fields(engine::FieldVisitor& v) {
  v.Field("Snap", Snap);
  v.Field("SnapTarget", SnapTarget);
  v.Field("isEnabled", isEnabled);
}

void Grabbable::Awake() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  _collider = GetComponent<engine::Collider>();
  origPosition = transform().position();
  // The world rotation, as the return and the scene reset apply it in the world.
  origRotation = transform().rotation();
}

void Grabbable::Grab(engine::SceneObject& hand, float speed, float snapDistance) {
  if (!isEnabled) return;
  _hand = &hand;
  _speed = speed;
  _snapDistance = snapDistance;
  SetComponenetState(true);
}

void Grabbable::Release() {
  // _speed is kept, as the glide after letting go still runs at the last hand's speed.
  _hand.Reset();
  SetComponenetState(false);
}

void Grabbable::SetComponenetState(bool held) {
  if (_collider) _collider->SetEnabled(!held);
  if (_rigidbody) {
    _rigidbody->isKinematic = held;
    // _velocity is the way that was left to the hand, not a speed: 0.5 left at speed 10 gives the
    // body 5.
    _rigidbody->velocity = _velocity * _speed;
  }
}

void Grabbable::SetPosition() {
  // Before the first grab _speed is 0, so t is 0 and the object stays where it is put. At speed 10
  // and a frame of 1/60 s, t is 1/6.
  const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * _speed);
  engine::Transform& self = transform();
  const engine::SceneObject* hand = _hand.Get();
  const engine::SceneObject* target = SnapTarget.Get();
  if (hand) {
    // Measured from the hand, not the object, so the pull starts however far the object still lags
    // behind.
    if (Snap && target && Vector3::Distance(hand->transform().position(), target->transform().position()) <= _snapDistance) {
      self.SetPosition(Vector3::Lerp(self.position(), target->transform().position(), t));
      self.SetRotation(Quaternion::Slerp(self.rotation(), target->transform().rotation(), t));
      _velocity = Vector3::zero();
      // Stays set when the hand leaves the radius again, so a later release still leads to the
      // target.
      solved = true;
      SwitchHint(true);
    } else {
      _velocity = hand->transform().position() - self.position();
      self.SetPosition(Vector3::Lerp(self.position(), hand->transform().position(), t));
      SwitchHint(false);
    }
    return;
  }
  if (solved && target) {
    self.SetPosition(Vector3::Lerp(self.position(), target->transform().position(), t));
    self.SetRotation(Quaternion::Slerp(self.rotation(), target->transform().rotation(), t));
    SetHint(true);
    return;
  }
  self.SetPosition(Vector3::Lerp(self.position(), origPosition, t));
  self.SetRotation(Quaternion::Slerp(self.rotation(), origRotation, t));
  SetHint(false);
}

void Grabbable::SwitchHint(bool hidden) {
  const engine::SceneObject* hint = SnapTarget.Get();
  // Also when the hint was set directly meanwhile (a free or solved object sets it every frame), so the
  // switch never leaves the hint showing under a snapped object.
  if (hidden == _tempState && (hint == nullptr || hint->activeSelf() != hidden)) return;
  _tempState = hidden;
  SetHint(hidden);
}

void Grabbable::SetHint(bool hidden) const {
  if (engine::SceneObject* hint = SnapTarget.Get()) hint->SetActive(!hidden);
}

}  // namespace KestrionCommons::Vr::Interactables
