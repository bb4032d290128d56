// An object that can be picked up: it follows the holding hand, snaps onto its target and returns when dropped.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace KestrionCommons::Vr::Interactables {

// Every move is a clamped interpolation by frame time x speed (Lerp, not MoveTowards): the object
// glides a share of the remaining way each frame and never overshoots.
class Grabbable : public engine::Component {
 public:
  bool Snap = false;
  engine::Ref<engine::SceneObject> SnapTarget;  // the target pose, and the hint of where the object belongs

  engine::Ref<engine::SceneObject> _hand;
  float _speed = 0;
  float _snapDistance = 0;
  engine::Vector3 _velocity;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Collider> _collider;
  engine::Vector3 origPosition;
  engine::Quaternion origRotation;
  bool solved = false;
  bool isEnabled = true;
  bool _tempState = true;  // the last state handed to the hint switch: true hidden

  engine::SceneObject* Hand() const { return _hand.Get(); }
  engine::Vector3 OrigPosition() const { return origPosition; }
  engine::Quaternion OrigRotation() const { return origRotation; }
  bool Solved() const { return solved; }
  void SetSolved(bool value) { solved = value; }
  // Whether it accepts grabs. The setter is not SetEnabled, which switches the component itself.
  bool Enabled() const { return isEnabled; }
  void SetIsEnabled(bool value) { isEnabled = value; }

  // Nothing while not Enabled.
  virtual void Grab(engine::SceneObject& hand, float speed, float snapDistance);
  virtual void Release();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void LateUpdate() override { SetPosition(); }
  virtual void SetPosition();
  // Held: no collisions, kinematic; the body's velocity becomes the last movement x speed either way.
  virtual void SetComponenetState(bool held);

 private:
  void SwitchHint(bool hidden);
  void SetHint(bool hidden) const;
};

}  // namespace KestrionCommons::Vr::Interactables
