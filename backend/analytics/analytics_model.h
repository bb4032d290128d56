/*
 * Plain records that carry a scenario's id and title, and for an activity the quest and the
 * answer, to the VrAnalytics calls, which take them by shared pointer.
 */
#pragma once

#include <string>
#include <utility>

namespace KestrionCommons::Analytics::Model {

// The content a scenario event names.
struct AnalyticEntry {
  std::string Id;
  std::string Title;

  AnalyticEntry() = default;
  AnalyticEntry(std::string id, std::string title) : Id(std::move(id)), Title(std::move(title)) {}
  // Virtual, so an entry deleted through an AnalyticEntry pointer is destroyed whole.
  virtual ~AnalyticEntry() = default;
};

struct ScenarioActivityEntry : AnalyticEntry {
  std::string QuestId;
  std::string Answer;

  ScenarioActivityEntry() = default;
  ScenarioActivityEntry(std::string id, std::string title, std::string questId, std::string answer)
      : AnalyticEntry(std::move(id), std::move(title)), QuestId(std::move(questId)), Answer(std::move(answer)) {}
};

struct ScenarioCompletedEntry : AnalyticEntry {
  ScenarioCompletedEntry() = default;
  ScenarioCompletedEntry(std::string id, std::string title) : AnalyticEntry(std::move(id), std::move(title)) {}
};

}  // namespace KestrionCommons::Analytics::Model
