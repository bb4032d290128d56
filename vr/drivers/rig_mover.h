// Moves the player's rig on the teleport and step events.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"

namespace KestrionCommons::Vr::Controls {

// The rig's origin stands on the floor (the head's height comes from tracking), so a teleport puts the
// rig at the landing point itself. Steps go along the head's heading on the ground.
class RigMover : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> rig;   // its own object when not set
  engine::Ref<engine::SceneObject> head;  // the main camera's object when not set

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Transform& Rig();
  engine::Vector3 Heading() const;
  void OnTeleport(engine::Vector3 point);
  void Step(engine::Vector3 direction, float distance);
  void OnWalkForward(float distance);
  void OnWalkBackwards(float distance);
  void OnStrafeLeft(float distance);
  void OnStrafeRight(float distance);
};

}  // namespace KestrionCommons::Vr::Controls
