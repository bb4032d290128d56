/*
 * Counts how often the player has done one thing. The same class serves as the goal and as the
 * record of a deed: a milestone passes records on, and a goal with the same name and type counts
 * them and raises its event.
 */
#include "vr/activities/quests/game_action.h"

#include <utility>

#include "vr/activities/quests/milestone.h"

namespace KestrionCommons::QuestsSystem::Data {

GameAction::GameAction(std::string name, ActionTypes actionType) : Name(std::move(name)), ActionType(actionType) {}

GameAction::GameAction(std::string name, ActionTypes actionType, int32_t order, int32_t timesNeeded,
                       std::optional<std::string> description, bool completed, int32_t currentTimes)
    : Name(std::move(name)),
      Description(std::move(description)),
      ActionType(actionType),
      Order(order),
      TimesNeeded(timesNeeded),
      CurrentTimes(currentTimes),
      Completed(completed) {}

void GameAction::OnReceivedAction(const std::shared_ptr<GameAction>& action) {
  if (!action || !IsSameAction(*action)) return;
  ++CurrentTimes;
  if (CurrentTimes >= EffectiveTimesNeeded()) Completed = true;
  // Raised for each counted record, not just the last, so listeners must check Completed.
  ActionCompleted.Invoke(shared_from_this());
}

bool GameAction::IsSameAction(const GameAction& action) const {
  return action.Name == Name && action.ActionType == ActionType;
}

float GameAction::GetActionProgress() const {
  // Extra records keep raising the count, so this caps progress at 1; before that, 1 of 4 gives
  // 0.25.
  if (Completed) return 1.0f;
  return static_cast<float>(CurrentTimes) / static_cast<float>(EffectiveTimesNeeded());
}

int GameAction::CompareTo(const GameAction& other) const {
  if (Order < other.Order) return -1;
  return Order > other.Order ? 1 : 0;
}

void GameAction::RegisterToMilestone(Milestone& milestone) {
  // The weak pointer keeps the milestone's event from holding the action alive.
  std::weak_ptr<GameAction> self = weak_from_this();
  milestoneListener_ = milestone.ActionReceived.AddListener([self](std::shared_ptr<GameAction> record) {
    if (auto action = self.lock()) action->OnReceivedAction(record);
  });
}

void GameAction::UnRegisterFromQuest(Milestone& milestone) { milestone.ActionReceived.RemoveListener(milestoneListener_); }

}  // namespace KestrionCommons::QuestsSystem::Data
