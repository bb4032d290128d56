// A scenario scene's registry of run-time quests, the way action records reach them, and the progress events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/json/ordered_map.h"
#include "backend/scenario_store/quests_created_source.h"
#include "engine/core/object.h"
#include "foundation/custom_event.h"
#include "vr/activities/quests/quest.h"

namespace KestrionCommons::QuestsSystem {

// Single instance per scenario scene.
class QuestsManager : public QuestsCreatedSource {
 public:
  using Quest = Data::Quest;
  using QuestList = std::vector<std::shared_ptr<Quest>>;

  static inline engine::Ref<QuestsManager> instance;
  static QuestsManager* Instance() { return instance.Get(); }

  CustomEvent<std::shared_ptr<Data::GameAction>> ActionSent;
  CustomEvent<std::shared_ptr<Quest>> QuestCompleted;
  CustomEvent<QuestList> AllQuestsCompleted;
  CustomEvent<std::shared_ptr<Quest>, CompletedQuestsDTO> QuestStatechanged;
  CustomEvent<CompletedQuestsDTO> QuestsProgressChanged;
  CustomEvent<QuestList, CompletedQuestsDTO> QuestsCreated;

  void SendAction(std::shared_ptr<Data::GameAction> action);
  void AddQuests(const QuestList& quests);
  void AddQuest(const std::shared_ptr<Quest>& quest);
  // Empties the registry and detaches the dropped quests, so they count nothing any more.
  void DeleteAll();
  void RemoveQuest(const Quest& quest);
  std::shared_ptr<Quest> GetQuest(const std::string& id) const;
  void SetQuestActive(const std::string& id, bool isActive);
  // Complete actions over all actions of the registered quests, partial counts pro rata; 0 without actions.
  float GetTotalProgress() const;
  QuestList GetCompletedQuests() const;
  QuestList GetActiveQuests() const;
  QuestList QuestsList() const;
  const Firebase::Json::OrderedMap<std::shared_ptr<Quest>>& Quests() const { return quests_; }

  void ListenToQuestsCreated(engine::Object& listener, Handler handler) override;

 protected:
  void Awake() override;

 private:
  void OnQuestStateChanged(std::shared_ptr<Quest> quest);
  void OnQuestCompleted(std::shared_ptr<Quest> quest);
  void Detach(Quest& quest);

  Firebase::Json::OrderedMap<std::shared_ptr<Quest>> quests_;
};

}  // namespace KestrionCommons::QuestsSystem
