/*
 * Builds the activity page's rows from entries that the user controller announces. Start
 * subscribes to its events, and each ShowPage asks for the log again; entries come in through
 * AddActivity, which drops those whose id is already in loaded. Rows and ids outlive the hiding of
 * the page, and OnLogout clears both together.
 */
#include "headset/lobby/lobby_my_activities.h"

#include <algorithm>

#include "backend/user/user_controller.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy.h"
#include "headset/lobby/lobby_my_profile.h"
#include "playback/ui_kit/activity_entry.h"

namespace KestrionCommons::Lobby {

using KestrionCommons::Controllers::UserController;

namespace {

// A row made from the template, placed after the rows before it.
engine::SceneObject& AppendRow(engine::SceneObject& rowTemplate, engine::SceneObject& container) {
  engine::SceneObject& copy = engine::Instantiate(rowTemplate, &container.transform());
  copy.SetActive(true);
  // The copy starts with the template's own scale and position, so both are reset relative to the
  // container.
  copy.transform().SetLocalScale({1, 1, 1});
  copy.transform().SetLocalPosition({0, 0, 0});
  return copy;
}

}  // namespace

void LobbyMyActivities::Start() {
  if (auto* users = UserController::Instance()) {
    users->ActivityReceived.AddListener(this, &LobbyMyActivities::AddActivity);
    users->OnLogoutEvent.AddListener(this, &LobbyMyActivities::OnLogout);
  }
}

void LobbyMyActivities::ShowPage() {
  LobbyPage::ShowPage();
  // This page gives the confirm button no action, so the button is switched off while the page is
  // up.
  SetShown(confirmButton.Get(), false);
  auto* users = UserController::Instance();
  auto user = users ? users->GetUser() : nullptr;
  // Nobody signed in: no name of an earlier user stays on the page.
  if (auto* label = userName.Get()) label->SetText(user ? user->UserName.value_or("") : "");
  if (users) users->GetUserActivityLog();
}

void LobbyMyActivities::AddActivity(std::shared_ptr<Activity> activity) {
  if (!activity) return;
  // An entry without an id counts as "", so of several such entries the first gets a row.
  const std::string id = activity->id.value_or("");
  if (std::find(loaded.begin(), loaded.end(), id) != loaded.end()) return;
  auto* container = myActivitiesContainer.Get();
  auto* row = activityTemplate.Get();
  auto* divider = dividerTemplate.Get();
  // All three objects are checked before anything is made: no row appears without its divider, and
  // an entry turned away here is not recorded, so it can still be added later.
  if (container == nullptr || row == nullptr || divider == nullptr) return;
  engine::SceneObject& entry = AppendRow(*row, *container);
  AppendRow(*divider, *container);
  if (auto* shown = entry.GetComponent<ActivityEntry>()) shown->SetActivity(activity);
  loaded.push_back(id);
}

void LobbyMyActivities::OnLogout() {
  // An id left behind would keep its entry from getting a row after the next sign-in.
  loaded.clear();
  if (auto* container = myActivitiesContainer.Get()) {
    for (engine::SceneObject* child : container->transform().children()) engine::Destroy(*child);
  }
}

void LobbyMyActivities::Fields(engine::FieldVisitor& v) {
  LobbyPage::Fields(v);
  v.Field("activityTemplate", activityTemplate);
  v.Field("dividerTemplate", dividerTemplate);
  v.Field("myActivitiesContainer", myActivitiesContainer);
  v.Field("userName", userName);
  v.Field("confirmButton", confirmButton);
}

}  // namespace KestrionCommons::Lobby
