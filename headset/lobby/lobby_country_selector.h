// The lobby's country list: one button per country of the catalogue, where a tap picks the country
// unless it ends a long drag of the list.
#pragma once

#include <memory>
#include <vector>

#include "backend/model/media.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"
#include "headset/lobby/lobby_page.h"

namespace KestrionCommons::Lobby {

class LobbyCountrySelector : public LobbyPage {
 public:
  using Country = KestrionCommons::Firebase::Model::Country;
  static constexpr float PRESS_THRESHOLD = 0.2f;

  engine::Ref<engine::SceneObject> countryButtonTemplate;
  engine::Ref<engine::SceneObject> content;
  std::vector<std::shared_ptr<Country>> countriesLoaded;
  CustomEvent<std::shared_ptr<Country>> LobbyCountrySelectorSelected;
  float currentPressTime = 0;
  float startPressTime = 0;
  engine::RoutineHandle countDragTimeRoutine;
  bool isDragging = false;

  void ShowPage() override;
  void OnBeginDrag();
  void OnEndDrag();
  void OnCountryPressed(engine::SceneObject& button);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine CountDragTime();
  int dragEndFrame_ = -1;
};

}  // namespace KestrionCommons::Lobby
