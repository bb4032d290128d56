/*
 * Keeps the progress record of one scenario and places it in the signed-in user's record. The
 * start routine forms the scenario key, takes the stored record or a fresh one and announces it;
 * after that, quest summaries, quest updates and the finished tutorial change the record and save
 * it through UpdateUserDatabase. Until the record exists, those calls change nothing.
 */
#include "backend/scenario_store/firebase_scenario_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "backend/scenario_store/quests_created_source.h"
#include "backend/user/user_controller.h"
#include "engine/core/application.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/text_format.h"

namespace KestrionCommons::Firebase::Database {

namespace {
using Controllers::UserController;
using QuestsSystem::QuestsCreatedSource;
}  // namespace

void FirebaseScenarioManager::Awake() { Utils::ExtensionMethods::makeSingleton(*this, instance, sceneObject(), false); }

void FirebaseScenarioManager::Start() { StartRoutine(SceneStartRoutine()); }

void FirebaseScenarioManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("scenarioId", scenarioId);
  visitor.Field("ScenarioLoaded", ScenarioLoaded);
  visitor.Field("TutorialAlreadyDone", TutorialAlreadyDone);
}

engine::Routine FirebaseScenarioManager::SceneStartRoutine() {
  // Listeners added during this wait still hear the first announcement.
  co_await engine::Seconds(0.1f);
  if (auto* quests = QuestsCreatedSource::Current()) {
    // A summary delivered during this very call would find no record yet and be dropped by
    // OnQuestsCreated.
    quests->ListenToQuestsCreated(*this, [this](const CompletedQuestsDTO& summary) { OnQuestsCreated(summary); });
  } else {
    // The totals then stay as stored; the record itself still loads and saves.
    engine::Log::Error("The scene has no quest manager; quest totals are not followed");
  }
  appId = engine::Application::productName();
  // Changes the id in place, "vantel" to "OrvoVR_vantel", so this must run once per component and
  // before CreateScenario copies the id.
  scenarioId = appId + "_" + scenarioId;
  scenarioData = CreateScenario();
  auto* users = UserController::Instance();
  if (users != nullptr && users->CurrentUser()) {
    if (auto stored = users->GetScenario(scenarioId)) {
      scenarioData = std::move(stored);
      if (!scenarioData->Quests) scenarioData->Quests.emplace();
    }
  }
  // The tutorial state goes out first, and the record is in the user's record before
  // ScenarioLoaded is raised.
  TutorialAlreadyDone.Invoke(scenarioData->TutorialDone);
  UpdateUserDatabase();
  ScenarioLoaded.Invoke(scenarioData);
}

std::shared_ptr<FirebaseScenarioManager::ScenarioDatabase> FirebaseScenarioManager::CreateScenario() const {
  auto record = std::make_shared<ScenarioDatabase>();
  record->AppId = appId;
  record->ScenarioId = scenarioId;
  record->Quests.emplace();
  return record;
}

void FirebaseScenarioManager::UpdateUserDatabase() {
  auto* users = UserController::Instance();
  if (users == nullptr || !users->CurrentUser() || !scenarioData) return;
  auto& scenarios = users->CurrentUser()->Scenarios;
  if (!scenarios) scenarios.emplace();
  const std::string key = scenarioData->ScenarioId.value_or("");
  engine::Log::Info((scenarios->Contains(key) ? "udpdate scenario database " : "New scenario database ") + key);
  // Stores the pointer, not a copy: later changes to the record reach the user's record without
  // another Set.
  scenarios->Set(key, scenarioData);
  engine::Log::Info("SAVING TO DATABASE " + key);
  users->UpdateUser();
}

void FirebaseScenarioManager::CopyTotals(const CompletedQuestsDTO& questsDTO) {
  // The record must hold a number the database accepts and the menus can show: never NaN, never past 1.
  const float progress = std::isnan(questsDTO.progress) ? 0.0f : questsDTO.progress;
  // NaN is replaced before this point because no comparison with it holds, so a clamp could not
  // bound it. 1.5 becomes 1 and -0.5 becomes 0.
  scenarioData->Progress = std::clamp(progress, 0.0f, 1.0f);
  scenarioData->TotalQuests = questsDTO.totalQuests;
  scenarioData->QuestsCompleted = questsDTO.completedQuests;
}

void FirebaseScenarioManager::OnQuestsCreated(const CompletedQuestsDTO& questsDTO) {
  if (!scenarioData) return;
  CopyTotals(questsDTO);
  UpdateUserDatabase();
}

void FirebaseScenarioManager::UpdateQuest(std::shared_ptr<Quest> quest, const CompletedQuestsDTO& questsDTO) {
  // Read now, since `quest` is moved away before the log line that needs the id.
  const std::string questId = quest ? quest->Id.value_or("") : std::string();
  if (!scenarioData) {
    engine::Log::Info("Not Logged in cannot submit to Firebase" + questId);
    return;
  }
  scenarioData->UpdateQuest(std::move(quest));
  CopyTotals(questsDTO);
  engine::Log::Info("Updated quest" + questId + " in " + scenarioId + " : " +
                    orvo::text::FormatGeneral(scenarioData->Progress) + " %");
  UpdateUserDatabase();
}

void FirebaseScenarioManager::OnTutorialFinished() {
  if (!scenarioData) return;
  scenarioData->TutorialDone = true;
  UpdateUserDatabase();
}

// The user's record shares this object, so the removal shows there at once, though nothing is
// written.
void FirebaseScenarioManager::RemoveQuestDone(const std::shared_ptr<Quest>& quest) {
  if (scenarioData && quest) scenarioData->RemoveQuest(*quest);
}

void FirebaseScenarioManager::ResetAllQuests() {
  // A new object, not a cleared one: clearing would also empty the record that the user's record
  // shares.
  scenarioData = CreateScenario();
  TutorialAlreadyDone.Invoke(false);
  ScenarioLoaded.Invoke(scenarioData);
}

bool FirebaseScenarioManager::IsQuestAlreadyCompleted(const std::string& id) const {
  if (!scenarioData || !scenarioData->Quests) return false;
  const auto* quest = scenarioData->Quests->Find(id);
  // Find gives a pointer to the stored pointer, so both are tested; an unknown id or a null entry
  // counts as not completed.
  return quest && *quest && (*quest)->Completed;
}

}  // namespace KestrionCommons::Firebase::Database
