// The quests of a scenario scene as its scene data defines them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/model/stored_quest.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace KestrionCommons::QuestsSystem::Creator {

// Template for one action, held by value. QuestCreator builds a new run-time object from it, so
// progress leaves the definition as it is.
struct GameAction {
  std::string actionName;
  std::string description;
  Data::ActionTypes actionType = Data::ActionTypes::SUBMIT;
  int32_t order = 0;
  // Matching records needed to complete the action; 0 or a negative number still takes one record.
  int32_t timesNeeded = 1;

  const std::string& ActionName() const { return actionName; }
  const std::string& Description() const { return description; }
  Data::ActionTypes ActionType() const { return actionType; }
  int32_t Order() const { return order; }
  int32_t TimesNeeded() const { return timesNeeded; }

  void Fields(engine::FieldVisitor& v);
};

// Becomes one run-time milestone, with its actions in the order listed here.
struct Milestone {
  std::string milestoneId;
  std::vector<GameAction> actions;

  const std::string& MilestoneId() const { return milestoneId; }
  const std::vector<GameAction>& Actions() const { return actions; }

  void Fields(engine::FieldVisitor& v);
};

class Quest : public engine::Component {
 public:
  // Key for both the stored record and the manager's registry. Two definitions with one id yield
  // one registered quest, the first.
  std::string questId;
  std::string questName;
  std::vector<Milestone> milestones;

  const std::string& QuestId() const { return questId; }
  const std::string& QuestName() const { return questName; }
  const std::vector<Milestone>& Milestones() const { return milestones; }

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KestrionCommons::QuestsSystem::Creator
