// A set of actions that is done once every one of them is complete.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/custom_event.h"
#include "vr/activities/quests/game_action.h"

namespace KestrionCommons::QuestsSystem::Data {

class Quest;

// Must be owned by a shared_ptr before it registers or sets its listeners, as these hold weak
// pointers to it.
class Milestone : public std::enable_shared_from_this<Milestone> {
 public:
  CustomEvent<std::shared_ptr<Milestone>> MilestoneDone;
  // Raised for a counted action while others are still open, even if that action needs more
  // repetitions.
  CustomEvent<std::shared_ptr<GameAction>> ActionCompleted;
  CustomEvent<std::shared_ptr<GameAction>> ActionReceived;
  std::optional<std::string> milestoneId;
  // Set by CheckMilestoneCompleted, which does not clear it again.
  bool Completed = false;
  std::vector<std::shared_ptr<GameAction>> Actions;

  Milestone(std::vector<std::shared_ptr<GameAction>> actions, std::optional<std::string> id);
  virtual ~Milestone() = default;

  virtual bool CheckMilestoneCompleted();
  bool IsActionCompleted(const GameAction& action) const;
  void RegisterToQuest(Quest& quest);
  void UnRegisterFromQuest(Quest& quest);
  void SetEventListeners();
  virtual void OnActionCompleted(std::shared_ptr<GameAction> action);
  virtual void OnReceivedAction(std::shared_ptr<GameAction> action);

 private:
  // Remembers the latest registration, which is the one UnRegisterFromQuest removes.
  ListenerToken questListener_;
};

}  // namespace KestrionCommons::QuestsSystem::Data
