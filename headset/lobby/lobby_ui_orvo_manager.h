// The app's lobby: the page controller plus its canvas, back button and dimming while a popup is open.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "foundation/behaviours/scene_helpers.h"
#include "headset/lobby/lobby_ui_manager.h"

namespace KestrionCommons::Lobby {

class LobbyUIOrvoManager : public LobbyUIManager {
 public:
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::CanvasGroup> LoginRegisterCanvasGroup;
  engine::Ref<KestrionCommons::Utils::VrCanvasEnabler> vrCanvasEnabler;

  void ShowCanvas(bool isShown) override;
  void OnOpenPopup() override;
  void OnClosePopup() override;
  void PageBack() override;
  engine::Routine ShowByTypeRoutine(LobbyPageType type) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void CheckBackButton();
};

}  // namespace KestrionCommons::Lobby
