/*
 * Fills the quests manager anew whenever the scenario store announces a record. Start subscribes;
 * OnScenarioLoaded then clears the registry and walks the scene's definitions in order, taking a
 * quest's stored form where the record has one under the same id and building a fresh one
 * otherwise. The whole list goes over in one AddQuests call, so listeners get one summary for it.
 */
#include "vr/activities/quests/quest_creator.h"

#include "backend/scenario_store/firebase_scenario_manager.h"
#include "engine/core/log.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/activities/quests/stored_quests.h"

namespace KestrionCommons::QuestsSystem {

using Firebase::Database::FirebaseScenarioManager;

void QuestCreator::Fields(engine::FieldVisitor& v) { v.Field("quests", quests); }

void QuestCreator::Start() {
  if (auto* store = FirebaseScenarioManager::Instance()) {
    store->ScenarioLoaded.AddListener(this, &QuestCreator::OnScenarioLoaded);
  }
}

void QuestCreator::OnScenarioLoaded(std::shared_ptr<Firebase::Model::Scenarios::ScenarioDatabase> record) {
  QuestsManager* manager = QuestsManager::Instance();
  if (manager == nullptr) return;
  manager->DeleteAll();
  engine::Log::Info("create quests");
  QuestsManager::QuestList result;
  for (const auto& ref : quests) {
    const Creator::Quest* definition = ref.Get();
    if (definition == nullptr) continue;
    // Find gives a pointer to the entry, null when the id is absent, and the entry may itself be
    // null; either way the definition is used, as it is for a null record.
    const auto* stored = record && record->Quests ? record->Quests->Find(definition->QuestId()) : nullptr;
    if (stored && *stored) {
      // The stored quest replaces the definition outright, so its names and counts win over the
      // scene's.
      result.push_back(FromStored(**stored));
      continue;
    }
    std::vector<std::shared_ptr<Data::Milestone>> milestones;
    for (const Creator::Milestone& m : definition->Milestones()) {
      std::vector<std::shared_ptr<Data::GameAction>> actions;
      for (const Creator::GameAction& a : m.Actions()) {
        actions.push_back(std::make_shared<Data::GameAction>(a.ActionName(), a.ActionType(), a.Order(),
                                                             a.TimesNeeded(), a.Description(), false, 0));
      }
      milestones.push_back(std::make_shared<Data::Milestone>(std::move(actions), std::string()));
    }
    result.push_back(
        std::make_shared<Data::Quest>(definition->QuestId(), definition->QuestName(), std::move(milestones)));
  }
  manager->AddQuests(result);
}

}  // namespace KestrionCommons::QuestsSystem
