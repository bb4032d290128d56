/*
 * Collects the tagged snap points once at Start, then compares them with each position passed to
 * OnPlayerMoved. The current point is the state that decides which events are raised and whether
 * the confirm panel shows. Confirming hides the panel and announces the point; moving the player
 * is left to the listeners.
 */
#include "vr/first_person/snap_point_manager.h"

namespace KestrionCommons::Vr::FirstPerson {

using engine::Vector3;

void SnapPointManager::Fields(engine::FieldVisitor& v) {
  v.Field("confirmContainer", confirmContainer);
  v.Operation("OnConfirmSnapPoint", this, &SnapPointManager::OnConfirmSnapPoint);
}

void SnapPointManager::Awake() {
  if (confirmContainer) confirmContainer->SetActive(false);
}

void SnapPointManager::Start() {
  snapPoints.clear();
  for (engine::SceneObject* point : engine::SceneObject::FindGameObjectsWithTag(SNAP_TAG)) snapPoints.emplace_back(point);
}

void SnapPointManager::OnPlayerMoved(Vector3 position) {
  if (snapPoints.empty() || position == playerLastPos) return;
  // Measures from the floor: a player at (0.3, 1.1, 0) is 0.3 from a point at the origin and so on
  // it, where the full height would give about 1.14.
  const Vector3 floored{position.x, 0, position.z};
  auto distanceTo = [&](const engine::SceneObject& point) { return Vector3::Distance(point.transform().position(), floored); };
  // Near points are announced only while the player stands on none, and also when the list is
  // empty.
  if (!currentSnapPoint) {
    PointList near;
    for (const auto& point : snapPoints) {
      if (point && point->activeInHierarchy() && distanceTo(*point) <= kNearDistance) near.push_back(point);
    }
    PlayerNearPoints.Invoke(near);
  }
  engine::SceneObject* on = nullptr;
  for (const auto& point : snapPoints) {
    if (point && point->activeInHierarchy() && distanceTo(*point) <= kOnDistance) {
      on = point.Get();
      // The first point in list order wins, not the nearest.
      break;
    }
  }
  // Stepping straight from one point to another raises PlayerOnSnapPoint again without
  // PlayerLeftSnapPoint.
  if (on != nullptr && on != currentSnapPoint.Get()) {
    currentSnapPoint = on;
    if (confirmContainer) confirmContainer->SetActive(true);
    PlayerOnSnapPoint.Invoke(currentSnapPoint);
  } else if (on == nullptr && currentSnapPoint) {
    currentSnapPoint.Reset();
    if (confirmContainer) confirmContainer->SetActive(false);
    PlayerLeftSnapPoint.Invoke();
  }
  playerLastPos = position;
}

void SnapPointManager::OnConfirmSnapPoint() {
  if (!currentSnapPoint) return;
  if (confirmContainer) confirmContainer->SetActive(false);
  ConfirmSnapPoint.Invoke(currentSnapPoint);
}

}  // namespace KestrionCommons::Vr::FirstPerson
