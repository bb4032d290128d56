// Watches the walking first-person player: reports its moves to the snap points and places it on one.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_walker.h"
#include "foundation/custom_event.h"
#include "vr/first_person/snap_point_manager.h"

namespace KestrionCommons::Vr::FirstPerson {

// While Disabled the character collider is off, so the walker cannot move the player.
class FirstPersonCommonsController : public engine::Component {
 public:
  engine::Ref<engine::FirstPersonWalker> fpsController;
  engine::Ref<engine::CharacterController> characterController;
  engine::Ref<SnapPointManager> snapPointManager;

  CustomEvent<engine::Ref<engine::SceneObject>> PlayerOnSnapPoint;
  CustomEvent<SnapPointManager::PointList> PlayerNearPoints;
  CustomEvent<> PlayerLeftSnapPoint;
  CustomEvent<engine::Vector3> PlayerMoved;

  static inline CustomEvent<engine::Vector3> OnSnapTeleport;

  static bool Disabled() { return disabled; }
  static void SetDisabled(bool value) { disabled = value; }

  // Moves the player onto the point's x and z, keeping its height.
  void OnConfirmSnapPoint(engine::Ref<engine::SceneObject> point);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  static inline bool disabled = false;

  void OnPlayerOnSnapPoint(engine::Ref<engine::SceneObject> point);
  void OnPlayerNearPoints(SnapPointManager::PointList points);
  void OnPlayerLeftSnapPoint();
};

}  // namespace KestrionCommons::Vr::FirstPerson
