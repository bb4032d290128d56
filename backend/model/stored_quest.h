// The quest as a user's scenario record keeps it (plain data, no events), and the progress summary.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/json/schema.h"

namespace KestrionCommons::QuestsSystem::Data {

enum class ActionTypes : int32_t { SUBMIT = 0, GRAB = 1, DROP = 2, PRESS = 3, COMPLETED = 4 };

}  // namespace KestrionCommons::QuestsSystem::Data

namespace KestrionCommons::QuestsSystem::Stored {

// The event members of the run-time classes carry no data; the record writes them as empty objects and
// ignores them when read back.
struct NoEvent {
  template <class S>
  static void Describe(S&) {}
};

struct GameAction {
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  int32_t ActionType = 0;  // an ActionTypes value, stored as its number
  int32_t Order = 0;
  int32_t TimesNeeded = 0;
  int32_t CurrentTimes = 0;
  bool Completed = false;

  NoEvent Event() const { return {}; }

  template <class S>
  static void Describe(S& s) {
    s.Field("Name", &GameAction::Name);
    s.Field("Description", &GameAction::Description);
    s.Field("ActionType", &GameAction::ActionType);
    s.Field("Order", &GameAction::Order);
    s.Field("TimesNeeded", &GameAction::TimesNeeded);
    s.Field("CurrentTimes", &GameAction::CurrentTimes);
    s.Field("Completed", &GameAction::Completed);
    s.Computed("ActionCompleted", &GameAction::Event);
  }
};

struct Milestone {
  std::optional<std::string> milestoneId;
  bool Completed = false;
  std::optional<std::vector<std::shared_ptr<GameAction>>> Actions;

  NoEvent Event() const { return {}; }

  template <class S>
  static void Describe(S& s) {
    s.Field("milestoneId", &Milestone::milestoneId);
    s.Field("Completed", &Milestone::Completed);
    s.Field("Actions", &Milestone::Actions);
    s.Computed("MilestoneDone", &Milestone::Event);
    s.Computed("ActionCompleted", &Milestone::Event);
    s.Computed("ActionReceived", &Milestone::Event);
  }
};

struct Quest {
  std::optional<std::string> Name;
  std::optional<std::string> Id;
  bool Completed = false;
  bool Active = false;
  std::optional<std::vector<std::shared_ptr<Milestone>>> Milestones;

  NoEvent Event() const { return {}; }

  template <class S>
  static void Describe(S& s) {
    s.Field("Id", &Quest::Id);
    s.Field("Name", &Quest::Name);
    s.Field("Completed", &Quest::Completed);
    s.Field("Active", &Quest::Active);
    s.Field("Milestones", &Quest::Milestones);
    s.Computed("ActionReceived", &Quest::Event);
    s.Computed("QuestCompleted", &Quest::Event);
    s.Computed("QuestStateChanged", &Quest::Event);
  }
};

}  // namespace KestrionCommons::QuestsSystem::Stored

namespace KestrionCommons::QuestsSystem {

// Quest progress summary.
struct CompletedQuestsDTO {
  float progress = 0.0f;
  int32_t totalQuests = 0;
  int32_t completedQuests = 0;

  CompletedQuestsDTO() = default;
  CompletedQuestsDTO(float percentage, int32_t total, int32_t completed)
      : progress(percentage), totalQuests(total), completedQuests(completed) {}
};

}  // namespace KestrionCommons::QuestsSystem
