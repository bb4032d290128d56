// The lobby's profile page: the signed-in user's names, country and activity log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/activity.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"
#include "headset/lobby/lobby_page.h"

namespace KestrionCommons::Lobby {

class LobbyMyProfile : public LobbyPage {
 public:
  using Activity = KestrionCommons::Firebase::Model::Activity;

  engine::Ref<engine::Button> signOutButton, profileButton, addFirstNameButton, addLastNameButton, addCountryButton,
      refreshButton;
  engine::Ref<engine::TextGraphic> titleName, titleLocation, fullName, countryText, nickName;
  engine::Ref<engine::SceneObject> myActivitiesContainer;
  engine::Ref<engine::SceneObject> activityTemplate;
  std::vector<std::string> loaded;
  CustomEvent<> RefreshDatabasePressed;

  void ShowPage() override;
  void HidePage() override;
  void AddActivity(std::shared_ptr<Activity> activity);
  void OnLogout();
  void OnRefreshDatabasePressed() { RefreshDatabasePressed.Invoke(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void FillUser();
};

// Switches the object of a widget on or off; a missing widget is skipped.
void SetShown(engine::Component* widget, bool shown);

}  // namespace KestrionCommons::Lobby
