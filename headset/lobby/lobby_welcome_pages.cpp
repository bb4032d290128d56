/*
 * Connects two lobby pages to the lobby manager: in Start a page registers the manager's handlers
 * on its own events, so a press travels from the page's event to the manager. The manager must
 * therefore exist when Start runs, because nothing repeats the registration later. LobbyWelcome
 * also sets its greeting and its confirm action whenever it is shown.
 */
#include "headset/lobby/lobby_welcome_pages.h"

#include "backend/user/user_controller.h"
#include "engine/data/fields.h"
#include "headset/lobby/lobby_ui_manager.h"

namespace KestrionCommons::Lobby {

using KestrionCommons::Controllers::UserController;

void LobbyWelcome::Start() {
  if (auto* manager = LobbyUIManager::Instance()) LetsStartPressed.AddListener(manager, &LobbyUIManager::OnWelcomePressed);
}

void LobbyWelcome::ShowPage() {
  LobbyPage::ShowPage();
  // Paired with the Detach in HidePage, so a new way of closing the page has to go through
  // HidePage as well.
  confirm_.Attach(confirmButton.Get(), *this, "Let's Start", [this] { OnConfirmUpdate(); });
  auto* text = textWelcome.Get();
  auto* users = UserController::Instance();
  auto user = users ? users->GetUser() : nullptr;
  if (text == nullptr) return;
  // A missing UserController counts as nobody signed in and gives "Welcome to". A user named Ana
  // gives "Welcome back Ana", and a user without a name leaves the text as it is.
  if (!user) {
    text->SetText("Welcome to");
  } else if (user->UserName && !user->UserName->empty()) {
    text->SetText("Welcome back " + *user->UserName);
  }
}

void LobbyWelcome::HidePage() {
  LobbyPage::HidePage();
  confirm_.Detach(false);
}

void LobbyWelcome::Fields(engine::FieldVisitor& v) {
  LobbyPage::Fields(v);
  v.Field("confirmButton", confirmButton);
  v.Field("textWelcome", textWelcome);
  v.Field("LetsStartPressed", LetsStartPressed);
}

void LobbyWelcomeUser::Start() {
  auto* manager = LobbyUIManager::Instance();
  if (manager == nullptr) return;
  LoginPressed.AddListener(manager, &LobbyUIManager::OnWelcomeLoginPressedEvent);
  RegisterPressed.AddListener(manager, &LobbyUIManager::OnWelcomeRegisterPressedEvent);
  SkipPressed.AddListener(manager, &LobbyUIManager::OnWelcomeSkipPressedEvent);
}

void LobbyWelcomeUser::Fields(engine::FieldVisitor& v) {
  LobbyPage::Fields(v);
  v.Operation("OnLoginPressed", this, &LobbyWelcomeUser::OnLoginPressed);
  v.Operation("OnRegisterPressed", this, &LobbyWelcomeUser::OnRegisterPressed);
  v.Operation("OnSkipPressed", this, &LobbyWelcomeUser::OnSkipPressed);
}

}  // namespace KestrionCommons::Lobby
