// Highlights the floor snap points near the walking player.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "vr/first_person/first_person_commons_controller.h"

// Sits on a snap point object; points without this component are skipped by the manager.
class FloorSnap : public engine::Component {
 public:
  // May be empty, in which case Show does nothing.
  engine::Ref<engine::SceneObject> highlightParticles;

  void Show(bool show);
  void Fields(engine::FieldVisitor& v) override;
};

class SnapPointUIManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> snapPoints;
  // Read once in Start. Without it nothing is subscribed, and the highlights stay off.
  engine::Ref<KestrionCommons::Vr::FirstPerson::FirstPersonCommonsController> fpsCommonsController;
  std::map<std::string, engine::Ref<engine::SceneObject>> snapPointsDict;

  // Each call must carry the full set of near points, since those left out go dark.
  void OnPlayerNearPoints(std::vector<engine::Ref<engine::SceneObject>> near);
  void OnPlayerSnapPoint(engine::Ref<engine::SceneObject> point);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void ShowAll(bool show);
};
