/*
 * Serves as both the login and the registration form, chosen by the static IsRegister each time
 * ShowPage runs. ShowPage clears the user and password fields and binds the confirm button to the
 * matching action, and HidePage releases it. A login leaves as an event the lobby manager listens
 * to, whereas a registration calls the manager directly; the manager's errors come back through
 * its own event. Start makes these connections and needs the manager to exist by then.
 */
#include "headset/lobby/lobby_login_register.h"

#include "engine/data/fields.h"
#include "headset/lobby/lobby_ui_manager.h"

namespace KestrionCommons::Lobby {

std::string FieldText(const engine::Ref<LobbyInputField>& field) {
  auto* f = field.Get();
  auto* input = f ? f->Input() : nullptr;
  return input ? input->text() : std::string();
}

void LobbyLoginRegister::Start() {
  auto* manager = LobbyUIManager::Instance();
  if (manager == nullptr) return;
  LoginConfirmPressed.AddListener(manager, &LobbyUIManager::OnLoginConfirmPressed);
  ForgotPasswordConfirmPressed.AddListener(manager, &LobbyUIManager::OnOpenForgotPasswordPopup);
  manager->LogginRegisterError.AddListener(this, &LobbyLoginRegister::OnLoginRegisterError);
}

void LobbyLoginRegister::ShowPage() {
  LobbyPage::ShowPage();
  if (auto* f = userField.Get()) f->Reset();
  if (auto* f = passField.Get()) f->Reset();
  // The flag is read here and not watched, so changing it while the page is open leaves the button
  // and titles on the old form until ShowPage runs again.
  if (IsRegister) {
    confirm_.Attach(confirmButton.Get(), *this, "Let's start", [this] { OnRegisterPressed(); });
  } else {
    confirm_.Attach(confirmButton.Get(), *this, "Let's start", [this] { OnLoginPressed(); });
  }
  if (auto* t = titleLabel.Get()) t->SetText(IsRegister ? "Register" : "Login");
  if (auto* t = subtitleLabel.Get()) t->SetText(IsRegister ? "CREATE ACCOUNT" : "LOGIN ACCOUNT");
  // The password reset belongs to the login form and is hidden when registering.
  if (auto* reset = ResetPasswordField.Get()) reset->SetActive(!IsRegister);
}

void LobbyLoginRegister::HidePage() {
  LobbyPage::HidePage();
  confirm_.Detach(true);
}

bool LobbyLoginRegister::FieldErrors() {
  // Both fields are checked, so both show their message at once.
  const bool user = userField.Get() && userField.Get()->FieldErrors();
  const bool pass = passField.Get() && passField.Get()->FieldErrors();
  return user || pass;
}

void LobbyLoginRegister::OnLoginPressed() {
  // The checks have already put their messages on the fields, so returning is enough and no event
  // goes out.
  if (FieldErrors()) return;
  LoginConfirmPressed.Invoke(FieldText(userField), FieldText(passField));
}

void LobbyLoginRegister::OnRegisterPressed() {
  auto* manager = LobbyUIManager::Instance();
  if (manager == nullptr) return;
  const auto* news = NewsUpdatecheckbox.Get();
  // Missing fields are passed as empty strings and a missing checkbox as false, so a form without
  // some of them can still register.
  manager->OnRegisterConfirmPressed(FieldText(userField), FieldText(passField), FieldText(firstnameField),
                                    FieldText(lastnameField), FieldText(companyorschoolField),
                                    FieldText(learningareaField), news && news->isOn());
}

void LobbyLoginRegister::OnForgotPasswordPressed() { ForgotPasswordConfirmPressed.Invoke(FieldText(userField)); }

void LobbyLoginRegister::OnLoginRegisterError(const std::string& message) {
  // Errors from the manager appear at the user field, whichever input caused them.
  if (auto* f = userField.Get()) f->SetErrorMessage(message);
}

void LobbyLoginRegister::Fields(engine::FieldVisitor& v) {
  LobbyPage::Fields(v);
  v.Field("confirmButton", confirmButton);
  v.Field("userField", userField);
  v.Field("passField", passField);
  v.Field("firstnameField", firstnameField);
  v.Field("lastnameField", lastnameField);
  v.Field("companyorschoolField", companyorschoolField);
  v.Field("learningareaField", learningareaField);
  v.Field("NewsUpdatecheckbox", NewsUpdatecheckbox);
  v.Field("titleLabel", titleLabel);
  v.Field("subtitleLabel", subtitleLabel);
  v.Field("ResetPasswordField", ResetPasswordField);
  v.Operation("OnForgotPasswordPressed", this, &LobbyLoginRegister::OnForgotPasswordPressed);
}

}  // namespace KestrionCommons::Lobby
