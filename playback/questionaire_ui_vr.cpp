/*
 * Runs the headset's questionnaire as a chain of two popups. SetQuestionaire stores the run and
 * asks yes or no; yes leads to OnAcceptQuestionaire, which opens the questions from that stored
 * run, and no leads to the decline handler. Both steps need a live PopupManager and end quietly
 * without one.
 */
#include "playback/questionaire_ui_vr.h"

#include <utility>

#include "foundation/scene_component_extensions.h"
#include "playback/questionaire_popup.h"
#include "playback/ui_kit/popup_manager.h"

void QuestionaireUIControllerVR::Awake() {
  KestrionCommons::Utils::RegisterOrDestroyNewcomer(*this, instance, "Error: Attempt to create another instance of ");
}

void QuestionaireUIControllerVR::OnDestroy() {
  // Only the registered controller may clear the shared reference; a rejected newcomer being
  // destroyed must leave the survivor in place.
  if (instance.Get() == this) instance.Reset();
}

void QuestionaireUIControllerVR::SetQuestionaire(VideoQuestionaireRun run) {
  // Stored before the manager check, because the yes callback carries no run and
  // OnAcceptQuestionaire reads it from here.
  currentQuestionaire = std::move(run);
  auto* popups = PopupManager::Instance();
  if (popups == nullptr) return;
  StartRoutine(popups->AddYesNoPopup(
      "Questionaire", "Would you like to fill it?", [this] { OnAcceptQuestionaire(); }, [this] { OnDeclineQuestionaire(); }));
}

void QuestionaireUIControllerVR::OnAcceptQuestionaire() {
  auto* popups = PopupManager::Instance();
  if (popups == nullptr) return;
  StartRoutine(AddPopupQuestionaire(
      popups, currentQuestionaire, [this] { OnSendQuestionaire(); }, [this] { OnDeclineQuestionaire(); }));
}

void QuestionaireUIControllerVR::ClearQuestionaire() {
  currentQuestionaire.reset();
  questions.clear();
}

void QuestionaireUIControllerVR::AddQuestionUI(QuestionUI& question) { questions.emplace_back(&question); }
