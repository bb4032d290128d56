// The game logic of a scenario scene: game state and movement lock, quest actions, questions, tutorial bridge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/stored_quest.h"
#include "backend/spreadsheets/spreadsheet_model.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "foundation/custom_event.h"
#include "vr/activities/game/vantel_games_state.h"
#include "vr/activities/game/vantel_question.h"
#include "vr/activities/quests/quest.h"

// Declared outside the namespace because both classes are global; inside it these lines would name
// different types.
class ActivitySign;
class ActivityDrop;

namespace Vantel::Scenarios {

// Base logic for scenes with question boards. Subclasses change what happens at a snap point and
// after a correct answer or drop, and should call the base versions to keep the events.
class VantelGameManager : public engine::Component {
 public:
  using Quest = KestrionCommons::QuestsSystem::Data::Quest;
  using QuestList = std::vector<std::shared_ptr<Quest>>;
  using CompletedQuestsDTO = KestrionCommons::QuestsSystem::CompletedQuestsDTO;

  // Titles of the sheets to read questions from, compared without regard to case.
  std::vector<std::string> sheetNames;
  // Shared with subclasses, so Instance() also finds an EquipmentsGameManager, as its base type.
  static inline engine::Ref<VantelGameManager> instance;
  static VantelGameManager* Instance() { return instance.Get(); }
  std::vector<std::shared_ptr<VantelQuestion>> questions;

  // Carries the full question list and is not raised while that list is empty.
  CustomEvent<std::vector<std::shared_ptr<VantelQuestion>>> GoogleSheetActivitiesLoaded;
  CustomEvent<ActivitySign*> AnsweredCorrect;
  CustomEvent<ActivityDrop*> DroppedCorrect;
  // Raised by each SetState call, even if the state stays the same.
  CustomEvent<VantelGamesState> GameStateChanged;
  CustomEvent<QuestList> QuestsCreated;
  CustomEvent<bool> TutorialAlreadyDone;

  VantelGamesState CurrentState() const { return currentState; }
  // Null before a quest has started and after one completes.
  const std::shared_ptr<Quest>& CurrentQuest() const { return currentQuest; }
  bool LockedInPlace() const { return lockedInPlace; }

  void OnSubmitButton(ActivitySign& activity);
  void OnDrop(ActivityDrop& dropped);
  virtual void OnCorrectAnswer(ActivitySign& activity);
  virtual void OnDroppedCorrect(ActivityDrop& dropped);
  virtual void SetState(VantelGamesState state);
  // Does nothing here, so reaching a snap point locks the player just in scenes that override it.
  virtual void OnLockedInPlace() {}
  // The fixed entry point that scenes can call by name; the behaviour lives in OnLockedInPlace.
  void OnSnapPoint() { OnLockedInPlace(); }
  void OnQuestStarted(std::string questId);
  void OnQuestCompleted(std::shared_ptr<Quest> quest);
  void OnQuestStateChanged(std::shared_ptr<Quest> quest, CompletedQuestsDTO summary);
  void OnGameCompleted(QuestList quests);
  void OnTutorialAlreadyDone(bool done);
  void OnTutorialStarted(engine::Transform* position);
  void OnTutorialFinished();
  virtual void SetPlayerPosition(engine::Transform& target);
  virtual void ResetAllQuests();
  QuestList GetQuests() const;
  virtual void OnSpreadsheetDownloaded(std::shared_ptr<KestrionCommons::GoogleSheets::Model::SpreadSheet> sheet);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

  VantelGamesState currentState = VantelGamesState::FREE;
  std::shared_ptr<Quest> currentQuest;
  // Whether teleporting and walking are disabled. Changing it has no effect on movement until
  // SetState applies it.
  bool lockedInPlace = false;
};

// For scenes where a right answer frees an object the player then carries to its place.
class EquipmentsGameManager : public VantelGameManager {
 public:
  void OnLockedInPlace() override;
  void OnCorrectAnswer(ActivitySign& activity) override;
  void OnDroppedCorrect(ActivityDrop& dropped) override;

 protected:
  void Start() override;

 private:
  void OnQuestsCreated(QuestList quests, CompletedQuestsDTO summary);
};

}  // namespace Vantel::Scenarios
