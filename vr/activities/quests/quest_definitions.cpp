/*
 * Reports the members of the three definition types to a field visitor under fixed names. A
 * quest's milestones hold their actions in turn, so each level lists its own members only.
 */
#include "vr/activities/quests/quest_definitions.h"

namespace KestrionCommons::QuestsSystem::Creator {

void GameAction::Fields(engine::FieldVisitor& v) {
  v.Field("actionName", actionName);
  v.Field("description", description);
  v.Field("actionType", actionType);
  v.Field("order", order);
  v.Field("timesNeeded", timesNeeded);
}

void Milestone::Fields(engine::FieldVisitor& v) {
  v.Field("milestoneId", milestoneId);
  v.Field("actions", actions);
}

void Quest::Fields(engine::FieldVisitor& v) {
  v.Field("questId", questId);
  v.Field("questName", questName);
  v.Field("milestones", milestones);
}

}  // namespace KestrionCommons::QuestsSystem::Creator
