/*
 * Sits between the walking player and the snap point manager. Update reports the player's position
 * to the manager while walking; the manager's events come back here, to be passed on to this
 * component's own listeners or, on a confirmed point, to move the player. A static flag, shared by
 * all instances, locks the player.
 */
#include "vr/first_person/first_person_commons_controller.h"

#include "engine/core/log.h"

namespace KestrionCommons::Vr::FirstPerson {

void FirstPersonCommonsController::Fields(engine::FieldVisitor& v) {
  v.Field("fpsController", fpsController);
  v.Field("characterController", characterController);
  v.Field("snapPointManager", snapPointManager);
}

void FirstPersonCommonsController::Start() {
  SnapPointManager* manager = snapPointManager.Get();
  if (manager == nullptr) return;
  manager->PlayerOnSnapPoint.AddListener(this, &FirstPersonCommonsController::OnPlayerOnSnapPoint);
  manager->PlayerNearPoints.AddListener(this, &FirstPersonCommonsController::OnPlayerNearPoints);
  manager->PlayerLeftSnapPoint.AddListener(this, &FirstPersonCommonsController::OnPlayerLeftSnapPoint);
  manager->ConfirmSnapPoint.AddListener(this, &FirstPersonCommonsController::OnConfirmSnapPoint);
}

void FirstPersonCommonsController::Update() {
  if (disabled) {
    if (characterController) characterController->SetEnabled(false);
    // Nothing is reported to the snap points while the player is locked.
    return;
  }
  if (fpsController && fpsController->IsWalking() && snapPointManager) {
    snapPointManager->OnPlayerMoved(transform().position());
  }
  // A snap listener may have locked the player meanwhile.
  if (!disabled && characterController) characterController->SetEnabled(true);
}

// A player at (1, 1.1, 1) confirming a point at (3, 0, 4) lands on (3, 1.1, 4), while
// OnSnapTeleport carries the point's own (3, 0, 4). An empty reference is ignored.
void FirstPersonCommonsController::OnConfirmSnapPoint(engine::Ref<engine::SceneObject> point) {
  if (!point) return;
  const engine::Vector3 target = point->transform().position();
  transform().SetPosition({target.x, transform().position().y, target.z});
  OnSnapTeleport.Invoke(target);
}

void FirstPersonCommonsController::OnPlayerOnSnapPoint(engine::Ref<engine::SceneObject> point) {
  engine::Log::Info("Player On Snap Point " + (point ? point->ToString() : std::string("null")));
  PlayerOnSnapPoint.Invoke(point);
}

void FirstPersonCommonsController::OnPlayerNearPoints(SnapPointManager::PointList points) { PlayerNearPoints.Invoke(points); }

void FirstPersonCommonsController::OnPlayerLeftSnapPoint() { PlayerLeftSnapPoint.Invoke(); }

}  // namespace KestrionCommons::Vr::FirstPerson
