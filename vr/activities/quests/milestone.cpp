/*
 * Passes each record from its quest to its actions and reports back what they counted. A record
 * travels from the quest's event through this milestone's ActionReceived to the actions; a match
 * returns through ActionCompleted. Both RegisterToQuest and SetEventListeners are needed to close
 * that path.
 */
#include "vr/activities/quests/milestone.h"

#include <algorithm>
#include <utility>

#include "vr/activities/quests/quest.h"

namespace KestrionCommons::QuestsSystem::Data {

Milestone::Milestone(std::vector<std::shared_ptr<GameAction>> actions, std::optional<std::string> id)
    : milestoneId(std::move(id)), Actions(std::move(actions)) {}

// A null action keeps the milestone open, while an empty list counts as complete.
bool Milestone::CheckMilestoneCompleted() {
  const bool all = std::all_of(Actions.begin(), Actions.end(), [](const auto& a) { return a && a->Completed; });
  if (all) Completed = true;
  return all;
}

bool Milestone::IsActionCompleted(const GameAction& action) const {
  return std::any_of(Actions.begin(), Actions.end(),
                     [&](const auto& a) { return a && a->Name == action.Name && a->Completed; });
}

void Milestone::RegisterToQuest(Quest& quest) {
  std::weak_ptr<Milestone> self = weak_from_this();
  questListener_ = quest.ActionReceived.AddListener([self](std::shared_ptr<GameAction> record) {
    if (auto milestone = self.lock()) milestone->OnReceivedAction(std::move(record));
  });
}

void Milestone::UnRegisterFromQuest(Quest& quest) { quest.ActionReceived.RemoveListener(questListener_); }

// Meant to run once per milestone: a second call would add the listeners again and count each
// record twice.
void Milestone::SetEventListeners() {
  std::weak_ptr<Milestone> self = weak_from_this();
  for (const auto& action : Actions) {
    if (!action) continue;
    action->RegisterToMilestone(*this);
    action->ActionCompleted.AddListener([self](std::shared_ptr<GameAction> counted) {
      if (auto milestone = self.lock()) milestone->OnActionCompleted(std::move(counted));
    });
  }
}

void Milestone::OnReceivedAction(std::shared_ptr<GameAction> action) { ActionReceived.Invoke(action); }

// Raises one event or the other: the action that finishes the set is reported as MilestoneDone
// alone.
void Milestone::OnActionCompleted(std::shared_ptr<GameAction> action) {
  if (CheckMilestoneCompleted()) {
    MilestoneDone.Invoke(shared_from_this());
  } else {
    ActionCompleted.Invoke(action);
  }
}

}  // namespace KestrionCommons::QuestsSystem::Data
