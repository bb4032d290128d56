/*
 * Pins an item to its hand instead of gliding it: FollowHand replaces the base class's movement,
 * so a released item is not drawn back to a starting place. Grab sets the position at once, and
 * the rotation follows with the next physics step or frame.
 */
#include "vr/interactables/hand_grab_item.h"

namespace KestrionCommons::Vr::Interactables {

void HandGrabItem::Fields(engine::FieldVisitor& v) {
  Grabbable::Fields(v);
  v.Field("handGrabColliders", handGrabColliders);
}

void HandGrabItem::Awake() {
  Grabbable::Awake();
  isEnabled = true;
}

void HandGrabItem::Grab(engine::SceneObject& hand, float speed, float snapDistance) {
  if (!isEnabled) return;
  _hand = &hand;
  _speed = speed;
  _snapDistance = snapDistance;
  SetComponenetState(true);
  transform().SetPosition(hand.transform().position());
}

void HandGrabItem::Release() {
  _hand.Reset();
  SetComponenetState(false);
  transform().SetParent(nullptr);
}

void HandGrabItem::SetComponenetState(bool held) {
  // Unlike the base class, this leaves the body's velocity alone, so letting go adds no throw.
  if (_rigidbody) _rigidbody->isKinematic = held;
}

void HandGrabItem::FollowHand() {
  const engine::SceneObject* hand = _hand.Get();
  if (hand == nullptr) return;
  transform().SetPositionAndRotation(hand->transform().position(), hand->transform().rotation());
}

HandGrabCollider* HandGrabItem::GetClosest(const engine::SceneObject& hand, float) const {
  HandGrabCollider* closest = nullptr;
  float closestDistance = 0;
  for (const auto& ref : handGrabColliders) {
    HandGrabCollider* candidate = ref.Get();
    if (candidate == nullptr) continue;
    const float distance = engine::Vector3::Distance(candidate->transform().position(), hand.transform().position());
    // The null check takes the first candidate, so the initial 0 is not mistaken for a distance.
    if (closest == nullptr || distance < closestDistance) {
      closest = candidate;
      closestDistance = distance;
    }
  }
  return closest;
}

}  // namespace KestrionCommons::Vr::Interactables
