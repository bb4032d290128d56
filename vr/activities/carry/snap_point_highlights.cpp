/*
 * Switches floor highlights on and off as the player walks. Start subscribes to the walker's two
 * events and turns all highlights off. A report of near points then lights those points and
 * darkens the rest, and stepping onto a snap point darkens them all.
 */
#include "vr/activities/carry/snap_point_highlights.h"

#include <algorithm>

#include "engine/core/scene_object.h"

void FloorSnap::Fields(engine::FieldVisitor& v) { v.Field("highlightParticles", highlightParticles); }

void FloorSnap::Show(bool show) {
  if (highlightParticles) highlightParticles->SetActive(show);
}

void SnapPointUIManager::Fields(engine::FieldVisitor& v) {
  v.Field("snapPoints", snapPoints);
  v.Field("fpsCommonsController", fpsCommonsController);
}

void SnapPointUIManager::Start() {
  if (auto* walker = fpsCommonsController.Get()) {
    walker->PlayerNearPoints.AddListener(this, &SnapPointUIManager::OnPlayerNearPoints);
    walker->PlayerOnSnapPoint.AddListener(this, &SnapPointUIManager::OnPlayerSnapPoint);
  }
  for (const auto& point : snapPoints) {
    // Keyed by object name, so of two points with the same name the later one in the list stays.
    if (point) snapPointsDict[point->name()] = point;
  }
  ShowAll(false);
}

void SnapPointUIManager::OnPlayerNearPoints(std::vector<engine::Ref<engine::SceneObject>> near) {
  for (const auto& point : snapPoints) {
    if (!point) continue;
    auto* snap = point->GetComponent<FloorSnap>();
    if (snap == nullptr) continue;
    // Compares the objects themselves, not their names; a point missing from the report is
    // switched off.
    snap->Show(std::any_of(near.begin(), near.end(), [&](const auto& n) { return n.Get() == point.Get(); }));
  }
}

void SnapPointUIManager::OnPlayerSnapPoint(engine::Ref<engine::SceneObject>) { ShowAll(false); }

void SnapPointUIManager::ShowAll(bool show) {
  for (const auto& point : snapPoints) {
    if (!point) continue;
    if (auto* snap = point->GetComponent<FloorSnap>()) snap->Show(show);
  }
}
