/*
 * Adds a canvas, a back button and popup dimming to the base lobby's page flow. Opening a page and
 * going back to an earlier one both end in CheckBackButton, run at a frame's end, which reads the
 * top of the page stack. The scene references are tested before use, so a lobby without one of
 * them skips that step.
 */
#include "headset/lobby/lobby_ui_orvo_manager.h"

#include "engine/data/fields.h"

namespace KestrionCommons::Lobby {

void LobbyUIOrvoManager::Start() {
  LobbyUIManager::Start();
  if (auto* c = canvas.Get()) {
    if (auto* enabler = c->GetComponent<KestrionCommons::Utils::VrCanvasEnabler>()) {
      vrCanvasEnabler = engine::Ref<KestrionCommons::Utils::VrCanvasEnabler>(enabler);
    }
  }
  if (auto* back = backButton.Get()) back->sceneObject().SetActive(false);
}

void LobbyUIOrvoManager::ShowCanvas(bool isShown) {
  if (auto* c = canvas.Get()) c->SetActive(isShown);
  LobbyUIManager::ShowCanvas(isShown);
}

void LobbyUIOrvoManager::OnOpenPopup() {
  if (auto* group = LoginRegisterCanvasGroup.Get()) group->alpha = 0.3f;
  // The enabler found in Start stays off until OnClosePopup turns it on again and restores the
  // full alpha.
  if (auto* enabler = vrCanvasEnabler.Get()) enabler->SetEnabled(false);
}

void LobbyUIOrvoManager::OnClosePopup() {
  if (auto* enabler = vrCanvasEnabler.Get()) enabler->SetEnabled(true);
  if (auto* group = LoginRegisterCanvasGroup.Get()) group->alpha = 1.0f;
}

void LobbyUIOrvoManager::PageBack() {
  PaginatorController::PageBack();
  if (pageStack.empty()) {
    ShowCanvas(false);
  } else {
    StartRoutine([](LobbyUIOrvoManager* self) -> engine::Routine {
      // The object comes in as a parameter, not a capture: a coroutine keeps its parameters in its
      // frame, while captures would vanish with the temporary lambda.
      co_await engine::EndOfFrame();
      self->CheckBackButton();
    }(this));
  }
  ShowKeyboard(false);
}

engine::Routine LobbyUIOrvoManager::ShowByTypeRoutine(LobbyPageType type) {
  co_await LobbyUIManager::ShowByTypeRoutine(type);
  co_await engine::EndOfFrame();
  CheckBackButton();
}

void LobbyUIOrvoManager::CheckBackButton() {
  auto* back = backButton.Get();
  if (back == nullptr || pageStack.empty()) return;
  auto* top = dynamic_cast<LobbyPage*>(pageStack.back().Get());
  // Types are compared by number: 0 and 1 hide the button, 2 and up show it. A top entry that is
  // not a LobbyPage casts to null and hides it too.
  back->sceneObject().SetActive(top && static_cast<int>(top->PageType()) > 1);
}

void LobbyUIOrvoManager::Fields(engine::FieldVisitor& v) {
  LobbyUIManager::Fields(v);
  v.Field("canvas", canvas);
  v.Field("backButton", backButton);
  v.Field("LoginRegisterCanvasGroup", LoginRegisterCanvasGroup);
}

}  // namespace KestrionCommons::Lobby
