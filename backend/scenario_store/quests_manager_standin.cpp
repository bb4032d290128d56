/*
 * Registers quests by id and announces them with their completion figures. AddQuests drops null
 * quests before storing, which lets the list and the progress count follow each stored pointer
 * without a test.
 */
#include "backend/scenario_store/quests_manager_standin.h"

#include <algorithm>

#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::QuestsSystem {

void QuestsManager::Awake() { Utils::ExtensionMethods::makeSingleton(*this, instance, sceneObject(), false); }

void QuestsManager::AddQuests(const QuestList& quests) {
  for (const auto& quest : quests) {
    if (!quest) continue;
    // Quests without an id share one key, so only the first of them is kept.
    const std::string id = quest->Id.value_or("");
    if (!quests_.Contains(id)) quests_.Set(id, quest);
  }
  const QuestList registered = QuestsList();
  const auto completed = std::count_if(registered.begin(), registered.end(), [](const auto& q) { return q->Completed; });
  QuestsCreated.Invoke(registered, CompletedQuestsDTO(GetTotalProgress(), static_cast<int32_t>(quests.size()),
                                                      static_cast<int32_t>(completed)));
}

QuestsManager::QuestList QuestsManager::QuestsList() const {
  QuestList list;
  for (const auto& [id, quest] : quests_) list.push_back(quest);
  return list;
}

float QuestsManager::GetTotalProgress() const {
  int done = 0;
  int total = 0;
  for (const auto& [id, quest] : quests_) {
    for (const auto& milestone : quest->Milestones.value_or(std::vector<std::shared_ptr<Data::Milestone>>{})) {
      if (!milestone) continue;
      for (const auto& action : milestone->Actions.value_or(std::vector<std::shared_ptr<Data::GameAction>>{})) {
        if (!action) continue;
        ++total;
        if (action->Completed) ++done;
      }
    }
  }
  // Each action weighs the same, whatever its quest: one quest with 1 of 1 done and another with 0
  // of 3 give 0.25. Without the zero test, 0 / 0 would give NaN.
  return total == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(total);
}

}  // namespace KestrionCommons::QuestsSystem
