#pragma once

// Stand-in of the scenario scenes' quest manager until the headset's scenario code has the real one: its
// single instance and the batch registration that announces a scenario's quests with their totals.
// Quests here hear no actions.

#include <memory>
#include <vector>

#include "backend/json/ordered_map.h"
#include "backend/model/quest_standins.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::QuestsSystem {

class QuestsManager : public engine::Component {
 public:
  using Quest = Data::Quest;
  using QuestList = std::vector<std::shared_ptr<Quest>>;

  static inline engine::Ref<QuestsManager> instance;
  static QuestsManager* Instance() { return instance.Get(); }

  CustomEvent<QuestList, CompletedQuestsDTO> QuestsCreated;

  // Registers each quest under its id (the first with an id wins), then raises QuestsCreated with the
  // registered quests and a summary: total progress, the size of the given list, the completed count.
  void AddQuests(const QuestList& quests);
  void DeleteAll() { quests_.clear(); }
  QuestList QuestsList() const;
  // Completed actions over all actions of the registered quests; 0 without actions.
  float GetTotalProgress() const;

 protected:
  void Awake() override;

 private:
  Firebase::Json::OrderedMap<std::shared_ptr<Quest>> quests_;
};

}  // namespace KestrionCommons::QuestsSystem
