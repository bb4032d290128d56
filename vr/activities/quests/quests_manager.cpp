/*
 * Keeps the run-time quests by id, broadcasts action records to them and turns their events into
 * scene-wide progress. AddQuests wires and registers quests; SendAction then reaches those still
 * listening through ActionSent, and their events come back through OnQuestCompleted and
 * OnQuestStateChanged, which compute totals afresh from the registry. When a quest finishes, its
 * completion is announced before the state and progress summaries.
 */
#include "vr/activities/quests/quests_manager.h"

#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::QuestsSystem {

void QuestsManager::Awake() {
  Utils::ExtensionMethods::makeSingleton(*this, instance, sceneObject(), false);
  // A second manager fails this test, so it can't replace the first as the current source.
  if (instance.Get() == this) SetCurrent(*this);
}

void QuestsManager::ListenToQuestsCreated(engine::Object& listener, Handler handler) {
  // The listener gets the summary alone; an empty handler is skipped.
  QuestsCreated.AddListener(listener, [handler = std::move(handler)](const QuestList&, const CompletedQuestsDTO& summary) {
    if (handler) handler(summary);
  });
}

void QuestsManager::SendAction(std::shared_ptr<Data::GameAction> action) { ActionSent.Invoke(action); }

void QuestsManager::AddQuest(const std::shared_ptr<Quest>& quest) {
  if (!quest || quests_.Contains(quest->Id)) return;
  // A quest complete from the start is registered but gets no listeners; it still counts in the
  // totals.
  if (!quest->Completed) {
    quest->QuestCompleted.AddListener(this, &QuestsManager::OnQuestCompleted);
    quest->QuestStateChanged.AddListener(this, &QuestsManager::OnQuestStateChanged);
    quest->SetEventsListeners();
  }
  quests_.Set(quest->Id, quest);
}

void QuestsManager::AddQuests(const QuestList& quests) {
  for (const auto& quest : quests) AddQuest(quest);
  // The total here is the length of the given list, repeats included; OnQuestStateChanged counts
  // the registry instead.
  const CompletedQuestsDTO summary(GetTotalProgress(), static_cast<int32_t>(quests.size()),
                                   static_cast<int32_t>(GetCompletedQuests().size()));
  QuestsProgressChanged.Invoke(summary);
  QuestsCreated.Invoke(QuestsList(), summary);
}

void QuestsManager::Detach(Quest& quest) {
  quest.UnregisterFromManager();
  quest.QuestCompleted.RemoveListener(this, &QuestsManager::OnQuestCompleted);
  quest.QuestStateChanged.RemoveListener(this, &QuestsManager::OnQuestStateChanged);
}

void QuestsManager::DeleteAll() {
  for (auto& [id, quest] : quests_) {
    if (quest) Detach(*quest);
  }
  quests_.clear();
}

void QuestsManager::RemoveQuest(const Quest& quest) {
  if (!quests_.Erase(quest.Id)) engine::Log::Info("Quest to remove not found");
}

std::shared_ptr<QuestsManager::Quest> QuestsManager::GetQuest(const std::string& id) const {
  const auto* found = quests_.Find(id);
  return found ? *found : nullptr;
}

void QuestsManager::SetQuestActive(const std::string& id, bool isActive) {
  if (auto quest = GetQuest(id)) quest->Active = isActive;
}

float QuestsManager::GetTotalProgress() const {
  float sum = 0;
  int weight = 0;
  for (const auto& [id, quest] : quests_) {
    // Summing before dividing weighs quests by their actions: one finished action in one quest and
    // three untouched in another give 1/4, not 1/2. No null check is needed, as AddQuest refuses
    // null quests.
    sum += quest->GetTotalProgress();
    weight += quest->GameActionAmount();
  }
  return weight == 0 ? 0.0f : sum / static_cast<float>(weight);
}

QuestsManager::QuestList QuestsManager::GetCompletedQuests() const {
  QuestList list;
  for (const auto& [id, quest] : quests_) {
    if (quest->Completed) list.push_back(quest);
  }
  return list;
}

QuestsManager::QuestList QuestsManager::GetActiveQuests() const {
  QuestList list;
  for (const auto& [id, quest] : quests_) {
    if (quest->Active && !quest->Completed) list.push_back(quest);
  }
  return list;
}

QuestsManager::QuestList QuestsManager::QuestsList() const {
  QuestList list;
  for (const auto& [id, quest] : quests_) list.push_back(quest);
  return list;
}

void QuestsManager::OnQuestStateChanged(std::shared_ptr<Quest> quest) {
  engine::Log::Info("<b>quest manager state changed " + quest->Id + "</b>");
  const CompletedQuestsDTO summary(GetTotalProgress(), static_cast<int32_t>(quests_.size()),
                                   static_cast<int32_t>(GetCompletedQuests().size()));
  QuestStatechanged.Invoke(quest, summary);
  QuestsProgressChanged.Invoke(summary);
}

void QuestsManager::OnQuestCompleted(std::shared_ptr<Quest> quest) {
  QuestCompleted.Invoke(quest);
  // Finished actions count 1 each, so the quotient is exactly 1 when all are done.
  if (GetTotalProgress() >= 1.0f) AllQuestsCompleted.Invoke(QuestsList());
}

}  // namespace KestrionCommons::QuestsSystem
