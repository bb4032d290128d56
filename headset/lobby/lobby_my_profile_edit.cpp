/*
 * Edits the signed-in user's record through a form. ShowPage copies the record into the fields and
 * takes over the confirm button, and SaveUser writes the fields back if none of them reports an
 * error. Confirming and opening the country page both save first and then raise an event for the
 * lobby manager, which switches the pages. The chosen country comes back through the manager's
 * CountrySelected event.
 */
#include "headset/lobby/lobby_my_profile_edit.h"

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/data/fields.h"
#include "headset/lobby/lobby_login_register.h"
#include "headset/lobby/lobby_my_profile.h"
#include "headset/lobby/lobby_ui_manager.h"

namespace KestrionCommons::Lobby {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

namespace {

std::shared_ptr<KestrionCommons::Firebase::Model::User> SignedInUser() {
  auto* users = UserController::Instance();
  return users ? users->GetUser() : nullptr;
}

// An absent value empties the field, so text from an earlier visit does not stay in it.
void Fill(const engine::Ref<LobbyInputField>& field, const std::optional<std::string>& text) {
  if (auto* f = field.Get()) f->SetInputFieldText(text.value_or(""));
}

}  // namespace

void LobbyMyProfileEdit::Start() {
  if (auto* manager = LobbyUIManager::Instance()) {
    LocationPressed.AddListener(manager, &LobbyUIManager::OnLocationPressed);
    UserUpdated.AddListener(manager, &LobbyUIManager::OnUserUpdated);
    manager->CountrySelected.AddListener(this, &LobbyMyProfileEdit::OnCountrySelected);
  }
  if (auto* l = location.Get()) l->onClick.AddListener(*this, [this] { OnLocationPressed(); });
}

void LobbyMyProfileEdit::ShowPage() {
  LobbyPage::ShowPage();
  // Attached before the user check, so the button carries this page's label and action even when
  // nobody is signed in; OnConfirmUpdate then does nothing.
  confirm_.Attach(confirmButton.Get(), *this, "Update User", [this] { OnConfirmUpdate(); });
  auto user = SignedInUser();
  if (!user) return;
  Fill(userName, user->UserName);
  Fill(firstName, user->FirstName);
  Fill(lastName, user->LastName);
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (auto country = client ? client->GetCountry(user->Country.value_or("")) : nullptr) ShowCountry(*country);
}

void LobbyMyProfileEdit::HidePage() {
  LobbyPage::HidePage();
  // The listener is removed but the button stays visible, since another page may be using it next.
  confirm_.Detach(false);
}

bool LobbyMyProfileEdit::FieldErrors() {
  // Every field is checked, so each empty one shows its message at once.
  bool errors = false;
  for (const auto* field : {&userName, &firstName, &lastName}) {
    if (auto* f = field->Get(); f && f->FieldErrors()) errors = true;
  }
  return errors;
}

void LobbyMyProfileEdit::SaveUser() {
  auto user = SignedInUser();
  // One field with an error stops the whole save, so the record is never half updated.
  if (!user || FieldErrors()) return;
  user->UserName = FieldText(userName);
  user->FirstName = FieldText(firstName);
  user->LastName = FieldText(lastName);
  // SignedInUser returned a user, so the controller exists here.
  UserController::Instance()->UpdateUser();
}

void LobbyMyProfileEdit::OnConfirmUpdate() {
  if (!SignedInUser()) return;
  SaveUser();
  // Raised even when SaveUser refused the form, so confirming with an empty field still leads
  // back.
  UserUpdated.Invoke();
}

void LobbyMyProfileEdit::OnLocationPressed() {
  // ShowPage refills the form from the record on return, so typed names that were not saved here
  // would be replaced.
  SaveUser();
  LocationPressed.Invoke();
}

void LobbyMyProfileEdit::OnCountrySelected(std::shared_ptr<Country> country) {
  auto user = SignedInUser();
  if (!country || !user) return;
  ShowCountry(*country);
  // Kept in memory; the next save writes it with the rest of the record.
  user->Country = country->Code;
}

void LobbyMyProfileEdit::ShowCountry(const Country& country) {
  if (auto* t = countryText.Get()) t->SetText(country.Name.value_or(""));
  SetShown(countryPlaceholder.Get(), false);
}

void LobbyMyProfileEdit::Fields(engine::FieldVisitor& v) {
  LobbyPage::Fields(v);
  v.Field("confirmButton", confirmButton);
  v.Field("userName", userName);
  v.Field("firstName", firstName);
  v.Field("lastName", lastName);
  v.Field("location", location);
  v.Field("countryText", countryText);
  v.Field("countryPlaceholder", countryPlaceholder);
}

}  // namespace KestrionCommons::Lobby
