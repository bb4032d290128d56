// Connects a scenario scene's question boards and drop objects to its game logic.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "foundation/custom_event.h"
#include "vr/activities/boards/activity_sign.h"
#include "vr/activities/carry/activity_drop.h"
#include "vr/activities/game/vantel_game_manager.h"

class UIActivitiesManager : public engine::Component {
 public:
  std::vector<engine::Ref<ActivitySign>> activities;
  engine::Ref<engine::SceneObject> snapParticles;
  std::vector<engine::Ref<ActivitySign>> answered;
  static inline engine::Ref<UIActivitiesManager> instance;
  static UIActivitiesManager* Instance() { return instance.Get(); }

  virtual void OnSubmitButton(ActivitySign* board);
  void OnAnsweredCorrect(ActivitySign* board);
  virtual void OnResetQuests();
  // Each board whose question id names a question gets it, once.
  virtual void OnQuestionsLoaded(std::vector<std::shared_ptr<Vantel::Scenarios::VantelQuestion>> questions);
  virtual void OnGameStateChanged(Vantel::Scenarios::VantelGamesState state);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
};

// For carry-and-drop scenes: also passes placed objects on and restores those the stored quests placed.
class UIEquipmentActivitiesManager : public UIActivitiesManager {
 public:
  std::vector<engine::Ref<ActivityDrop>> activitiesDrop;
  std::vector<engine::Ref<ActivityDrop>> dropped;

  void OnDrop(ActivityDrop* drop);
  void OnResetQuests() override;
  void OnQuestsCreated(Vantel::Scenarios::VantelGameManager::QuestList quests);
  void OnGameStateChanged(Vantel::Scenarios::VantelGamesState state) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
