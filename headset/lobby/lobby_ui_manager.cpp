/*
 * Runs the lobby's pages: it finds a page by its type, shows it from a routine and keeps the
 * visited ones on a stack for the back steps. Start fills the type map, hides the pages, opens the
 * first one and subscribes to popups, remote tasks, room entry and sign-in results. Button
 * handlers mostly pick the next page or pass the request to the user controller, whose answers
 * return as events. Signing in or entering a room empties the stack, hides the pages and announces
 * LobbyClosed.
 */
#include "headset/lobby/lobby_ui_manager.h"

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/remote_task_status.h"
#include "headset/lobby/lobby_login_register.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/video_controller.h"
#include "synchost/controllers/sync_host_client_controller.h"

namespace KestrionCommons::Lobby {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

void LobbyUIManager::Awake() {
  // The first manager stays: a second one destroys its own object and returns without touching
  // instance.
  if (instance.Get() && instance.Get() != this) {
    engine::Log::Info("Error: Attempt to create another instance of " + ToString());
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<LobbyUIManager>(this);
}

void LobbyUIManager::OnDestroy() {
  // A duplicate that Awake destroyed gets here too and must not clear the reference to the live
  // manager.
  if (instance.Get() == this) instance = {};
}

void LobbyUIManager::Start() {
  ShowLoading(false);
  dictPages.clear();
  for (const auto& page : pages) {
    // If two pages have the same type, the later one in pages takes the entry.
    if (auto* p = page.Get()) dictPages[p->PageType()] = page;
  }
  // The map must be filled before the first page is looked up, and hiding comes first so that page
  // is the one left showing.
  HideAllPagesNow();
  LoadFirstPage();
  if (auto* popups = PopupManager::Instance()) {
    popups->OpenPopup.AddListener(this, &LobbyUIManager::OnOpenPopup);
    popups->ClosePopup.AddListener(this, &LobbyUIManager::OnClosePopup);
  }
  KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskStared.AddListener(*this, [this] { ShowLoading(true); });
  KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskEnded.AddListener(*this, [this] { ShowLoading(false); });
  KestrionCommons::SyncHost::Controllers::SyncHostClientController::OnEnteredRoom.AddListener(
      this, &LobbyUIManager::OnEnteredRoom);
  if (auto* users = UserController::Instance()) {
    users->OnUserSignIn.AddListener(this, &LobbyUIManager::OnUserSignIn);
    users->LoginError.AddListener(this, &LobbyUIManager::OnLoginRegisterError);
    users->RegisterError.AddListener(this, &LobbyUIManager::OnLoginRegisterError);
  }
  if (auto* scenes = OrvoPlayerScenesManager::Instance()) {
    // The callback is stored in another object that may outlive this one, so it holds a reference
    // it can test instead of a bare this.
    scenes->skipLobby = [lobby = engine::Ref<LobbyUIManager>(this)] {
      if (auto* live = lobby.Get()) live->OnWelcomeSkipPressedEvent();
    };
  }
}

void LobbyUIManager::HideAllPagesNow() {
  // Goes through pages and not the map, so a page whose type was taken by another is hidden as
  // well.
  for (const auto& page : pages) {
    if (auto* p = page.Get()) p->HidePage();
  }
}

void LobbyUIManager::HidePages() {
  HideAllPagesNow();
  // Used when the lobby closes: the keyboard is separate from the pages and would otherwise stay
  // open.
  ShowKeyboard(false);
}

engine::Routine LobbyUIManager::ShowByTypeRoutine(LobbyPageType type) {
  auto found = dictPages.find(type);
  // A type without a live page changes nothing, so the current page stays up.
  if (found != dictPages.end() && found->second.Get()) ShowPanel(found->second.Get());
  co_await engine::EndOfFrame();
}

void LobbyUIManager::ShowByType(LobbyPageType type) { StartRoutine(ShowByTypeRoutine(type)); }
void LobbyUIManager::LoadFirstPage() { ShowByType(LobbyPageType::welcome_user); }

void LobbyUIManager::WelcomeUser() {
  engine::Log::Info("show welcome");
  ShowByType(LobbyPageType::welcome);
}

void LobbyUIManager::OnWelcomePressed() { ShowByType(LobbyPageType::welcome_user); }

void LobbyUIManager::OnWelcomeLoginPressedEvent() {
  // One page serves both login and registration and reads this shared flag, so it is set before
  // the page is shown.
  LobbyLoginRegister::IsRegister = false;
  ShowByType(LobbyPageType::login_register);
}

void LobbyUIManager::OnWelcomeRegisterPressedEvent() {
  LobbyLoginRegister::IsRegister = true;
  ShowByType(LobbyPageType::login_register);
}

void LobbyUIManager::OnProfileEditSelected() { ShowByType(LobbyPageType::my_profile_edit); }
void LobbyUIManager::OnLocationPressed() { ShowByType(LobbyPageType::location); }
void LobbyUIManager::OnMyActivitiesPressed() { ShowByType(LobbyPageType::my_activities); }

void LobbyUIManager::OnMyProfileSelected() {
  // Earlier pages are forgotten, so a back step from the profile leaves the lobby instead of
  // returning to one of them.
  ClearStack();
  ShowCanvas(true);
  auto* users = UserController::Instance();
  // Without a controller the user counts as signed out and gets the first page.
  const bool signedIn = users && users->GetUser();
  ShowByType(signedIn ? LobbyPageType::my_profile : LobbyPageType::welcome_user);
}

void LobbyUIManager::OnLoginConfirmPressed(const std::string& user, const std::string& pass) {
  if (auto* users = UserController::Instance()) users->FirebaseLogin(user, pass);
}

void LobbyUIManager::OnRegisterConfirmPressed(const std::string& user, const std::string& pass,
                                              const std::string& firstname, const std::string& lastname,
                                              const std::string& companyorschool, const std::string& learningarea,
                                              bool newsupdate) {
  if (auto* users = UserController::Instance()) {
    users->FirebaseRegister(user, pass, firstname, lastname, companyorschool, learningarea, newsupdate);
  }
}

void LobbyUIManager::OnOpenForgotPasswordPopup(const std::string& email) {
  OnOpenResetPassword.Invoke();
  // The popup manager runs the routine itself, so the popup does not depend on this object's
  // routines.
  if (auto* popups = PopupManager::Instance()) popups->StartRoutine(popups->AddPasswordForgotPopup(email));
}

void LobbyUIManager::OnWelcomeSkipPressedEvent() {
  // Closing comes before the announcement, so listeners to SkipLobby find the lobby closed.
  ShowCanvas(false);
  SkipLobby.Invoke();
}

void LobbyUIManager::OnUserSignIn(std::shared_ptr<User> /*user*/) {
  ClearStack();
  // ShowCanvas announces the closing but hides no page, so the pages and the keyboard are put away
  // here.
  HidePages();
  ShowCanvas(false);
}

void LobbyUIManager::OnLoginRegisterError(const std::string& error) { LogginRegisterError.Invoke(error); }

void LobbyUIManager::OnCountrySelectedReceived(std::shared_ptr<Country> country) {
  ShowByType(LobbyPageType::my_profile_edit);
  // ShowByType carries just a page type, so the choice itself reaches the edit page through this
  // event.
  CountrySelected.Invoke(country);
}

// The edit form raises this after a refused save too, so either way the user goes back one step.
void LobbyUIManager::OnUserUpdated() { OnBackPressed(); }

void LobbyUIManager::OnLogoutPressed() {
  // With the stack empty, no back step can return to the pages of the user who signed out.
  ClearStack();
  if (auto* users = UserController::Instance()) users->Logout();
  ShowByType(LobbyPageType::welcome_user);
}

void LobbyUIManager::OnRefreshDatabasePressed() {
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) client->TryUpdateDatabaseLocal();
}

void LobbyUIManager::OnEnteredRoom() {
  auto* player = VideoController::Instance();
  // Entering a room during playback leaves the lobby's state alone; a missing player counts as not
  // playing.
  if (player && player->IsPlaying) return;
  ClearStack();
  HidePages();
  ShowCanvas(false);
}

void LobbyUIManager::ShowCanvas(bool isShown) {
  // Only closing does work here; opening is done by showing a page.
  if (isShown) return;
  LobbyClosed.Invoke();
  // LobbyClosed is raised first, so its listeners still see the stack when the caller has not
  // emptied it.
  ClearStack();
}

void LobbyUIManager::ClearStack() { pageStack.clear(); }

void LobbyUIManager::ShowKeyboard(bool show) {
  if (auto* k = keyboard.Get()) k->ShowKeyboard(show);
}

void LobbyUIManager::ShowLoading(bool show) {
  if (auto* l = loading.Get()) l->SetActive(show);
}

void LobbyUIManager::Fields(engine::FieldVisitor& v) {
  v.Field("pages", pages);
  v.Field("keyboard", keyboard);
  v.Field("loading", loading);
  // The registered names are plain strings, so renaming a method in C++ does not rename its entry
  // here.
  v.Operation("OnWelcomeLoginPressedEvent", this, &LobbyUIManager::OnWelcomeLoginPressedEvent);
  v.Operation("OnWelcomeRegisterPressedEvent", this, &LobbyUIManager::OnWelcomeRegisterPressedEvent);
  v.Operation("OnWelcomeSkipPressedEvent", this, &LobbyUIManager::OnWelcomeSkipPressedEvent);
  v.Operation("OnProfileEditSelected", this, &LobbyUIManager::OnProfileEditSelected);
  v.Operation("OnMyActivitiesPressed", this, &LobbyUIManager::OnMyActivitiesPressed);
  v.Operation("OnMyProfileSelected", this, &LobbyUIManager::OnMyProfileSelected);
  v.Operation("OnLogoutPressed", this, &LobbyUIManager::OnLogoutPressed);
  v.Operation("OnBackPressed", this, &LobbyUIManager::OnBackPressed);
}

}  // namespace KestrionCommons::Lobby
