// Builds the scene's run-time quests from its definitions, or takes the stored ones, on each record announced.
#pragma once

#include <memory>
#include <vector>

#include "backend/model/scenario_database.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "vr/activities/quests/quest_definitions.h"

namespace KestrionCommons::QuestsSystem {

class QuestCreator : public engine::Component {
 public:
  std::vector<engine::Ref<Creator::Quest>> quests;

  virtual void OnScenarioLoaded(std::shared_ptr<Firebase::Model::Scenarios::ScenarioDatabase> record);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace KestrionCommons::QuestsSystem
