/*
 * Pairs a scenario's summary numbers with an optional map of its quests, and ties both to JSON
 * keys through Describe. UpdateQuest and RemoveQuest touch only the map, leaving Progress,
 * QuestsCompleted and TotalQuests as they were. ScenarioQuestDatabase is a smaller record with
 * just an id and a completed flag.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/model/model.h"
#include "backend/model/stored_quest.h"

namespace KestrionCommons::Firebase::Model::Scenarios {

// A user's progress in one scenario, kept inside the user record.
struct ScenarioDatabase : Model {
  using Quest = QuestsSystem::Stored::Quest;

  std::optional<std::string> AppId;
  std::optional<std::string> ScenarioId;  // product name, "_", scenario id
  std::optional<OrderedMap<std::shared_ptr<Quest>>> Quests;
  float Progress = 0.0f;
  int32_t QuestsCompleted = 0;
  int32_t TotalQuests = 0;
  bool TutorialDone = false;

  // Stores the quest under its id; nothing without a quest map.
  void UpdateQuest(std::shared_ptr<Quest> quest);
  // Matches by Id, so the argument need not be the stored object. An absent map or an unknown id
  // changes nothing and is only logged.
  void RemoveQuest(const Quest& quest);

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("appId", &ScenarioDatabase::AppId);
    s.Field("scenarioId", &ScenarioDatabase::ScenarioId);
    s.Field("quests", &ScenarioDatabase::Quests);
    s.Field("progress", &ScenarioDatabase::Progress);
    s.Field("questsCompleted", &ScenarioDatabase::QuestsCompleted);
    s.Field("totalQuests", &ScenarioDatabase::TotalQuests);
    s.Field("tutorialDone", &ScenarioDatabase::TutorialDone);
  }
};

struct ScenarioQuestDatabase {
  std::optional<std::string> Id;
  bool Completed = false;

  template <class S>
  static void Describe(S& s) {
    s.Field("id", &ScenarioQuestDatabase::Id);
    s.Field("completed", &ScenarioQuestDatabase::Completed);
  }
};

}  // namespace KestrionCommons::Firebase::Model::Scenarios
