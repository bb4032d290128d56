/*
 * Shows the signed-in user's record and activity log. ShowPage first switches every line on, then
 * FillUser hides the lines that have nothing to show, and last the activity log is requested,
 * whose entries come in through AddActivity. The ids in loaded keep an entry from getting a second
 * row on later visits, until OnLogout clears rows and ids. A click on refresh is passed on as an
 * event, which Start connects to the lobby manager.
 */
#include "headset/lobby/lobby_my_profile.h"

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy.h"
#include "headset/lobby/lobby_ui_manager.h"
#include "playback/ui_kit/activity_entry.h"

namespace KestrionCommons::Lobby {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

void SetShown(engine::Component* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

void LobbyMyProfile::Start() {
  // These two buttons are switched one by one, here and in HidePage, in addition to the page
  // content that the base class switches.
  SetShown(profileButton.Get(), false);
  SetShown(signOutButton.Get(), false);
  if (auto* users = UserController::Instance()) {
    users->ActivityReceived.AddListener(this, &LobbyMyProfile::AddActivity);
    users->OnLogoutEvent.AddListener(this, &LobbyMyProfile::OnLogout);
  }
  if (auto* manager = LobbyUIManager::Instance()) {
    RefreshDatabasePressed.AddListener(manager, &LobbyUIManager::OnRefreshDatabasePressed);
  }
  // The click goes through RefreshDatabasePressed, so further listeners can be added without
  // touching the button.
  if (auto* refresh = refreshButton.Get()) refresh->onClick.AddListener(*this, [this] { OnRefreshDatabasePressed(); });
}

void LobbyMyProfile::ShowPage() {
  LobbyPage::ShowPage();
  if (auto* nick = nickName.Get()) {
    // FillUser returns early when nobody is signed in; emptying the nickname here keeps an earlier
    // user's name from staying on the page.
    nick->SetText("");
    SetShown(nick, true);
  }
  for (auto* add : {addFirstNameButton.Get(), addLastNameButton.Get(), addCountryButton.Get()}) SetShown(add, false);
  // FillUser hides lines but does not switch them back on, so a line hidden on an earlier visit
  // has to be shown again before it runs.
  for (engine::Component* shown : {static_cast<engine::Component*>(profileButton.Get()),
                                   static_cast<engine::Component*>(signOutButton.Get()),
                                   static_cast<engine::Component*>(titleLocation.Get()),
                                   static_cast<engine::Component*>(titleName.Get()),
                                   static_cast<engine::Component*>(countryText.Get()),
                                   static_cast<engine::Component*>(fullName.Get())}) {
    SetShown(shown, true);
  }
  FillUser();
  if (auto* users = UserController::Instance()) users->GetUserActivityLog();
}

void LobbyMyProfile::FillUser() {
  auto* users = UserController::Instance();
  auto user = users ? users->GetUser() : nullptr;
  if (!user) return;
  const std::string userName = user->UserName.value_or("");
  const std::string first = user->FirstName.value_or("");
  const std::string last = user->LastName.value_or("");
  // Without a user name the e-mail address stands in as the nickname.
  if (auto* nick = nickName.Get()) nick->SetText(userName.empty() ? user->Email.value_or("") : userName);
  // The space belongs to the first name: "Kim" and "Lee" give "Kim Lee", while "" and "Lee" give
  // "Lee" with no leading space.
  std::string full = first.empty() ? "" : first + " ";
  full += last;
  if (auto* f = fullName.Get()) f->SetText(full);
  if (first.empty() && last.empty()) {
    SetShown(fullName.Get(), false);
    SetShown(titleName.Get(), false);
  }
  const std::string country = user->Country.value_or("");
  auto* client = FirebaseDatabaseOrvovr::Instance();
  // An empty country code is not looked up. No client, no code and an unknown code all end the
  // same way: the country line and its title are hidden.
  auto found = client && !country.empty() ? client->GetCountry(country) : nullptr;
  if (found) {
    if (auto* c = countryText.Get()) c->SetText(found->Name.value_or(""));
  } else {
    SetShown(countryText.Get(), false);
    SetShown(titleLocation.Get(), false);
  }
  SetShown(addFirstNameButton.Get(), first.empty());
  SetShown(addLastNameButton.Get(), last.empty());
  // The button depends on the stored code, not on the lookup, so a code the database does not know
  // hides the country line without offering to add one.
  SetShown(addCountryButton.Get(), country.empty());
}

void LobbyMyProfile::HidePage() {
  LobbyPage::HidePage();
  SetShown(profileButton.Get(), false);
  SetShown(signOutButton.Get(), false);
}

void LobbyMyProfile::AddActivity(std::shared_ptr<Activity> activity) {
  if (!activity) return;
  engine::Log::Info("received " + activity->activity.value_or(""));
  const std::string id = activity->id.value_or("");
  // The log is requested on each visit, so the same entries can come in again; those with a row
  // stop here.
  if (std::find(loaded.begin(), loaded.end(), id) != loaded.end()) return;
  auto* container = myActivitiesContainer.Get();
  auto* row = activityTemplate.Get();
  if (container == nullptr || row == nullptr) return;
  engine::SceneObject& copy = engine::Instantiate(*row, &container->transform());
  copy.SetActive(true);
  copy.transform().SetLocalScale({1, 1, 1});
  copy.transform().SetLocalPosition({0, 0, 0});
  // Each new row goes to the top, so the entry received last is listed first, the reverse of the
  // order on the activities page.
  copy.transform().SetAsFirstSibling();
  if (auto* entry = copy.GetComponent<ActivityEntry>()) entry->SetActivity(activity);
  // Recorded once the row exists; an entry that found no container or template can be added when
  // it is received again.
  loaded.push_back(id);
}

void LobbyMyProfile::OnLogout() {
  // Rows and ids are dropped together, otherwise the next user's list would keep old rows or skip
  // entries.
  loaded.clear();
  if (auto* container = myActivitiesContainer.Get()) {
    for (engine::SceneObject* child : container->transform().children()) engine::Destroy(*child);
  }
}

void LobbyMyProfile::Fields(engine::FieldVisitor& v) {
  LobbyPage::Fields(v);
  v.Field("signOutButton", signOutButton);
  v.Field("profileButton", profileButton);
  v.Field("addFirstNameButton", addFirstNameButton);
  v.Field("addLastNameButton", addLastNameButton);
  v.Field("addCountryButton", addCountryButton);
  v.Field("refreshButton", refreshButton);
  v.Field("titleName", titleName);
  v.Field("titleLocation", titleLocation);
  v.Field("fullName", fullName);
  v.Field("countryText", countryText);
  v.Field("nickName", nickName);
  v.Field("myActivitiesContainer", myActivitiesContainer);
  v.Field("activityTemplate", activityTemplate);
}

}  // namespace KestrionCommons::Lobby
