// One thing the player has to do a number of times; counts the matching action records it hears.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/model/stored_quest.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::QuestsSystem::Data {

class Milestone;

class GameAction : public std::enable_shared_from_this<GameAction> {
 public:
  CustomEvent<std::shared_ptr<GameAction>> ActionCompleted;
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  ActionTypes ActionType = ActionTypes::SUBMIT;
  int32_t Order = 0;
  int32_t TimesNeeded = 0;
  int32_t CurrentTimes = 0;
  bool Completed = false;

  // An action record as the scenario logic sends it.
  GameAction(std::string name, ActionTypes actionType);
  GameAction(std::string name, ActionTypes actionType, int32_t order, int32_t timesNeeded,
             std::optional<std::string> description, bool completed, int32_t currentTimes);
  virtual ~GameAction() = default;

  void OnReceivedAction(const std::shared_ptr<GameAction>& action);
  bool IsSameAction(const GameAction& action) const;
  float GetActionProgress() const;
  virtual int CompareTo(const GameAction& other) const;
  void RegisterToMilestone(Milestone& milestone);
  void UnRegisterFromQuest(Milestone& milestone);

  // A count below 1 in the definitions or a stored record would never complete or divide by zero.
  int32_t EffectiveTimesNeeded() const { return TimesNeeded < 1 ? 1 : TimesNeeded; }

 private:
  ListenerToken milestoneListener_;
};

}  // namespace KestrionCommons::QuestsSystem::Data
