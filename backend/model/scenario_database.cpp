/*
 * Stores and removes quests in a scenario's map by their Id, with a missing Id treated as the
 * empty key.
 */
#include "backend/model/scenario_database.h"

#include "engine/core/log.h"

namespace KestrionCommons::Firebase::Model::Scenarios {

void ScenarioDatabase::UpdateQuest(std::shared_ptr<Quest> quest) {
  if (!Quests || !quest) return;
  // Taken before the call below moves quest away.
  const std::string key = quest->Id.value_or("");
  Quests->Set(key, std::move(quest));
}

void ScenarioDatabase::RemoveQuest(const Quest& quest) {
  if (!Quests || !Quests->Erase(quest.Id.value_or(""))) {
    engine::Log::Info("Quest to remove not found");
    return;
  }
  engine::Log::Info("Quest register removed");
}

}  // namespace KestrionCommons::Firebase::Model::Scenarios
