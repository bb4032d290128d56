// An object held rigidly in a hand, and the hand colliders it may be held by.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "vr/interactables/grabbable.h"

namespace KestrionCommons::Vr::Interactables {

class HandGrabCollider : public engine::Component {
 public:
  float handClosedRange = 0;
  float HandClosedRange() const { return handClosedRange; }
  void Fields(engine::FieldVisitor& v) override { v.Field("handClosedRange", handClosedRange); }
};

// Takes the hand's exact pose while held, at every physics step and after every frame; no smoothing, no
// snapping, and the collider stays as it is.
class HandGrabItem : public Grabbable {
 public:
  std::vector<engine::Ref<HandGrabCollider>> handGrabColliders;

  void Grab(engine::SceneObject& hand, float speed, float snapDistance) override;
  void Release() override;
  // The nearest of the list to the hand (the earlier one on a tie), or null; the range is not used.
  HandGrabCollider* GetClosest(const engine::SceneObject& hand, float range) const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void FixedUpdate() override { FollowHand(); }
  void SetPosition() override { FollowHand(); }
  void SetComponenetState(bool held) override;

 private:
  void FollowHand();
};

}  // namespace KestrionCommons::Vr::Interactables
