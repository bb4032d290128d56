// A quest of a scenario scene: its milestones hear the action records the quests manager sends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "foundation/custom_event.h"
#include "vr/activities/quests/milestone.h"

namespace KestrionCommons::QuestsSystem {
// Declared only, since quests_manager.h includes this header.
class QuestsManager;
}

namespace KestrionCommons::QuestsSystem::Data {

// Instances must be owned by a shared_ptr: the handlers call shared_from_this, which throws
// otherwise.
class Quest : public std::enable_shared_from_this<Quest> {
 public:
  // Relays each record the manager sends while the quest is registered.
  CustomEvent<std::shared_ptr<GameAction>> ActionReceived;
  CustomEvent<std::shared_ptr<Quest>> QuestCompleted;
  CustomEvent<std::shared_ptr<Quest>> QuestStateChanged;
  std::string Name;
  std::string Id;
  bool Completed = false;
  // Set through the manager's SetQuestActive and cleared on completion.
  bool Active = false;
  std::vector<std::shared_ptr<Milestone>> Milestones;

  Quest(std::string id, std::string name, std::vector<std::shared_ptr<Milestone>> milestones);

  bool CheckQuestCompleted() const;
  void SetEventsListeners();
  void RegisterToManager();
  void UnregisterFromManager();
  void OnActionReceived(std::shared_ptr<GameAction> action);
  void OnActionCompleted(std::shared_ptr<GameAction> action);
  void OnMilestoneDone(std::shared_ptr<Milestone> milestone);
  float GetTotalProgress() const;
  int GameActionAmount() const;

 private:
  engine::Ref<QuestsManager> manager_;
  // Identifies the lambda added to ActionSent, so that it can be removed again.
  ListenerToken managerListener_;
};

}  // namespace KestrionCommons::QuestsSystem::Data
