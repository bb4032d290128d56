// The lobby's activity page: the user's activity log in the order it arrives, a divider after each row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/activity.h"
#include "engine/ui/graphic.h"
#include "headset/lobby/lobby_page.h"

namespace KestrionCommons::Lobby {

class LobbyMyActivities : public LobbyPage {
 public:
  using Activity = KestrionCommons::Firebase::Model::Activity;

  engine::Ref<engine::SceneObject> activityTemplate;
  engine::Ref<engine::SceneObject> dividerTemplate;
  engine::Ref<engine::SceneObject> myActivitiesContainer;
  engine::Ref<engine::TextGraphic> userName;
  engine::Ref<engine::Button> confirmButton;
  std::vector<std::string> loaded;

  void ShowPage() override;
  void AddActivity(std::shared_ptr<Activity> activity);
  void OnLogout();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace KestrionCommons::Lobby
