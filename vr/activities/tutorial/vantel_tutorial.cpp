/*
 * Runs the tutorial panels of a scenario one after another and tells the game manager when they
 * are over. The game manager's TutorialAlreadyDone event starts the sequence; each panel's done
 * control then raises TutorialDone, which moves the index on and shows the next panel. The calls
 * nest rather than wait for a frame, so several skipped panels are passed within one event.
 */
#include "vr/activities/tutorial/vantel_tutorial.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "vr/activities/game/vantel_game_manager.h"

using Vantel::Scenarios::VantelGameManager;

void VantelTutorialUI::Fields(engine::FieldVisitor& v) {
  v.Field("playerPosition", playerPosition);
  v.Field("isMandatory", isMandatory);
  v.Operation("OnDonePressed", this, &VantelTutorialUI::OnDonePressed);
  v.Operation("StartTutorial", this, &VantelTutorialUI::StartTutorial);
}

void VantelTutorialUI::Show(bool show) { sceneObject().SetActive(show); }

void VantelTutorialUI::OnDonePressed() {
  // Hides first, because the event may show the next panel before it returns.
  Show(false);
  TutorialDone.Invoke(this);
}

void VantelTutorialManager::Fields(engine::FieldVisitor& v) { v.Field("tutorials", tutorials); }

void VantelTutorialManager::Awake() {
  for (const auto& panel : tutorials) {
    if (!panel) continue;
    panel->TutorialDone.AddListener(this, &VantelTutorialManager::OnTutorialDone);
    panel->Show(false);
  }
}

void VantelTutorialManager::Start() {
  if (auto* game = VantelGameManager::Instance()) {
    game->TutorialAlreadyDone.AddListener(this, &VantelTutorialManager::OnTutorialAlreadyDone);
  }
}

void VantelTutorialManager::OnTutorialAlreadyDone(bool done) {
  // Once the sequence has finished, a repeated event only reports the end again and shows no
  // panel.
  if (tutorialsDone) {
    AllTutorialsDone();
    return;
  }
  currentIndex = 0;
  tutorialsDone = done;
  ShowNextTutorial();
}

void VantelTutorialManager::ShowNextTutorial() {
  engine::Log::Info("show index list " + std::to_string(currentIndex));
  // A scene without panels (or with a missing one due) has nothing to show: the tutorial is over.
  if (currentIndex >= static_cast<int>(tutorials.size()) || !tutorials[currentIndex]) {
    AllTutorialsDone();
    return;
  }
  VantelTutorialUI& panel = *tutorials[currentIndex];
  // Skipping goes through the same path as a press. With an optional panel 0, a mandatory panel 1
  // and done true, panel 0 raises TutorialDone, OnTutorialDone sets the index to 1, and the nested
  // call shows panel 1.
  if (tutorialsDone && !panel.IsManadatory()) {
    panel.OnDonePressed();
    return;
  }
  panel.Show(true);
  if (auto* game = VantelGameManager::Instance()) game->OnTutorialStarted(panel.PlayerPosition());
}

void VantelTutorialManager::OnTutorialDone(VantelTutorialUI* panel) {
  // The position comes from the panel that was closed, not from currentIndex, so the sequence goes
  // on after that panel even if it was closed out of turn.
  int position = -1;
  for (std::size_t i = 0; i < tutorials.size(); ++i) {
    if (tutorials[i].Get() == panel) {
      position = static_cast<int>(i);
      break;
    }
  }
  engine::Log::Info("index list " + std::to_string(position));
  if (position < 0) {
    engine::Log::Info("Error: could not find this tutorial index!! finishing tutorials");
    AllTutorialsDone();
    return;
  }
  currentIndex = position + 1;
  engine::Log::Info("current index list " + std::to_string(currentIndex));
  if (currentIndex < static_cast<int>(tutorials.size())) {
    ShowNextTutorial();
  } else {
    AllTutorialsDone();
  }
}

void VantelTutorialManager::AllTutorialsDone() {
  tutorialsDone = true;
  if (auto* game = VantelGameManager::Instance()) game->OnTutorialFinished();
}
