/*
 * Passes each action record from the quests manager down to the quest's milestones and turns their
 * replies into quest events. SetEventsListeners has to run before records count; after that a
 * record goes from the manager's ActionSent through OnActionReceived to ActionReceived, and
 * finished milestones come back through OnMilestoneDone. Once complete, the quest drops its
 * manager listener and hears no more records.
 */
#include "vr/activities/quests/quest.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "vr/activities/quests/quests_manager.h"

namespace KestrionCommons::QuestsSystem::Data {

Quest::Quest(std::string id, std::string name, std::vector<std::shared_ptr<Milestone>> milestones)
    : Name(std::move(name)), Id(std::move(id)), Milestones(std::move(milestones)) {}

// With no milestones this is true; a null entry makes it false.
bool Quest::CheckQuestCompleted() const {
  return std::all_of(Milestones.begin(), Milestones.end(), [](const auto& m) { return m && m->Completed; });
}

void Quest::SetEventsListeners() {
  RegisterToManager();
  // Weak, because the quest owns the milestones whose events hold these lambdas: a shared pointer
  // would form a cycle. A shared_ptr must already own the quest, or lock() yields null and the
  // lambdas do nothing.
  std::weak_ptr<Quest> self = weak_from_this();
  for (const auto& milestone : Milestones) {
    if (!milestone) continue;
    milestone->RegisterToQuest(*this);
    milestone->ActionCompleted.AddListener([self](std::shared_ptr<GameAction> action) {
      if (auto quest = self.lock()) quest->OnActionCompleted(std::move(action));
    });
    milestone->MilestoneDone.AddListener([self](std::shared_ptr<Milestone> done) {
      if (auto quest = self.lock()) quest->OnMilestoneDone(std::move(done));
    });
    milestone->SetEventListeners();
  }
}

void Quest::RegisterToManager() {
  QuestsManager* manager = QuestsManager::Instance();
  if (manager == nullptr) return;
  // Dropping an earlier registration first keeps a repeated call from relaying each record twice.
  UnregisterFromManager();
  manager_ = engine::Ref<QuestsManager>(manager);
  std::weak_ptr<Quest> self = weak_from_this();
  managerListener_ = manager->ActionSent.AddListener([self](std::shared_ptr<GameAction> record) {
    if (auto quest = self.lock()) quest->OnActionReceived(std::move(record));
  });
}

void Quest::UnregisterFromManager() {
  if (QuestsManager* manager = manager_.Get()) manager->ActionSent.RemoveListener(managerListener_);
  manager_.Reset();
  managerListener_ = {};
}

void Quest::OnActionReceived(std::shared_ptr<GameAction> action) { ActionReceived.Invoke(action); }

void Quest::OnActionCompleted(std::shared_ptr<GameAction>) { QuestStateChanged.Invoke(shared_from_this()); }

void Quest::OnMilestoneDone(std::shared_ptr<Milestone>) {
  auto self = shared_from_this();
  if (CheckQuestCompleted()) {
    engine::Log::Info("<b>Quest completed " + Name + "</b>");
    // Set before QuestCompleted goes out, so its handlers already find the quest complete and
    // inactive.
    Completed = true;
    Active = false;
    QuestCompleted.Invoke(self);
    UnregisterFromManager();
  }
  QuestStateChanged.Invoke(self);
}

// A sum, not an average: actions at 1 and 0.5 give 1.5, which the manager divides by the action
// counts of its quests.
float Quest::GetTotalProgress() const {
  float sum = 0;
  for (const auto& milestone : Milestones) {
    if (!milestone) continue;
    for (const auto& action : milestone->Actions) {
      if (action) sum += action->GetActionProgress();
    }
  }
  return sum;
}

int Quest::GameActionAmount() const {
  int count = 0;
  for (const auto& milestone : Milestones) {
    if (milestone) count += static_cast<int>(milestone->Actions.size());
  }
  return count;
}

}  // namespace KestrionCommons::QuestsSystem::Data
