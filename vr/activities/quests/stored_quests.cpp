/*
 * Copies quests member by member between the run-time classes and the plain records of the user's
 * scenario. Both directions build new objects and skip null milestones and actions, so neither
 * side shares state with the other. Events aren't copied: a quest read back has no listeners until
 * the manager wires it.
 */
#include "vr/activities/quests/stored_quests.h"

#include <vector>

namespace KestrionCommons::QuestsSystem {

namespace {

// Checks the range before the cast: 2 gives DROP, 7 gives COMPLETED.
Data::ActionTypes TypeOf(int32_t stored) {
  // A number outside the enumeration reads as a type no record is ever sent with.
  return stored >= 0 && stored <= 4 ? static_cast<Data::ActionTypes>(stored) : Data::ActionTypes::COMPLETED;
}

}  // namespace

std::shared_ptr<Stored::Quest> ToStored(const Data::Quest& quest) {
  auto stored = std::make_shared<Stored::Quest>();
  stored->Id = quest.Id;
  stored->Name = quest.Name;
  stored->Completed = quest.Completed;
  stored->Active = quest.Active;
  // Engages the optional list even for a quest without milestones, so the record holds an empty
  // list rather than none.
  auto& milestones = stored->Milestones.emplace();
  for (const auto& milestone : quest.Milestones) {
    if (!milestone) continue;
    auto m = std::make_shared<Stored::Milestone>();
    m->milestoneId = milestone->milestoneId;
    m->Completed = milestone->Completed;
    auto& actions = m->Actions.emplace();
    for (const auto& action : milestone->Actions) {
      if (!action) continue;
      auto a = std::make_shared<Stored::GameAction>();
      a->Name = action->Name;
      a->Description = action->Description;
      a->ActionType = static_cast<int32_t>(action->ActionType);
      a->Order = action->Order;
      a->TimesNeeded = action->TimesNeeded;
      a->CurrentTimes = action->CurrentTimes;
      a->Completed = action->Completed;
      actions.push_back(std::move(a));
    }
    milestones.push_back(std::move(m));
  }
  return stored;
}

std::shared_ptr<Data::Quest> FromStored(const Stored::Quest& stored) {
  std::vector<std::shared_ptr<Data::Milestone>> milestones;
  // A missing list reads as an empty one.
  for (const auto& m : stored.Milestones.value_or(std::vector<std::shared_ptr<Stored::Milestone>>{})) {
    if (!m) continue;
    std::vector<std::shared_ptr<Data::GameAction>> actions;
    for (const auto& a : m->Actions.value_or(std::vector<std::shared_ptr<Stored::GameAction>>{})) {
      if (!a) continue;
      actions.push_back(std::make_shared<Data::GameAction>(a->Name.value_or(""), TypeOf(a->ActionType), a->Order,
                                                           a->TimesNeeded, a->Description, a->Completed,
                                                           a->CurrentTimes));
    }
    auto milestone = std::make_shared<Data::Milestone>(std::move(actions), m->milestoneId);
    // Taken from the record, not worked out from the actions, so the stored flag holds even where
    // the counts differ.
    milestone->Completed = m->Completed;
    milestones.push_back(std::move(milestone));
  }
  auto quest = std::make_shared<Data::Quest>(stored.Id.value_or(""), stored.Name.value_or(""), std::move(milestones));
  // Must be set before the quest reaches AddQuest, which wires listeners only for quests not yet
  // complete.
  quest->Completed = stored.Completed;
  quest->Active = stored.Active;
  return quest;
}

}  // namespace KestrionCommons::QuestsSystem
