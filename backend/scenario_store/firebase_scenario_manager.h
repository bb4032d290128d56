#pragma once

#include <memory>
#include <string>

#include "backend/model/scenario_database.h"
#include "backend/model/stored_quest.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Firebase::Database {

// The user's progress in the scenario of its scene: found in (or added to) the user record when the
// scene starts, announced to the scene's quest logic and saved with the whole user record on every
// change. Single instance per scenario scene.
class FirebaseScenarioManager : public engine::Component {
 public:
  using ScenarioDatabase = Model::Scenarios::ScenarioDatabase;
  using Quest = QuestsSystem::Stored::Quest;
  using CompletedQuestsDTO = QuestsSystem::CompletedQuestsDTO;

  static inline engine::Ref<FirebaseScenarioManager> instance;
  static FirebaseScenarioManager* Instance() { return instance.Get(); }

  std::string appId;
  // Set in the scene; at start it becomes the scenario key: product name, "_", that id.
  std::string scenarioId;
  std::shared_ptr<ScenarioDatabase> scenarioData;

  CustomEvent<std::shared_ptr<ScenarioDatabase>> ScenarioLoaded;
  CustomEvent<bool> TutorialAlreadyDone;

  const std::string& ScenarioId() const { return scenarioId; }
  const std::shared_ptr<ScenarioDatabase>& ScenarioData() const { return scenarioData; }

  void OnTutorialFinished();
  void UpdateQuest(std::shared_ptr<Quest> quest, const CompletedQuestsDTO& questsDTO);
  void RemoveQuestDone(const std::shared_ptr<Quest>& quest);
  // Puts the record into the signed-in user's record and writes that whole record.
  void UpdateUserDatabase();
  // A fresh record, announced but not saved: the user record keeps the old one until the next save.
  void ResetAllQuests();
  bool IsQuestAlreadyCompleted(const std::string& id) const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;
  virtual engine::Routine SceneStartRoutine();

 private:
  void OnQuestsCreated(const CompletedQuestsDTO& questsDTO);
  std::shared_ptr<ScenarioDatabase> CreateScenario() const;
  void CopyTotals(const CompletedQuestsDTO& questsDTO);
};

}  // namespace KestrionCommons::Firebase::Database
