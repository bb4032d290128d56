/*
 * Runs a sign-in page by showing and hiding its panels, so the page's state is mostly which panels
 * are visible. Start leaves only the loader up until the user state reports that nobody was signed
 * in automatically, which opens the home choices. From there OnLoginClick or OnRegisterClick opens
 * a form and records the choice in isDoingLogin, which Confirm reads to pick the request. A
 * request hides its form behind the loader, and RequestFailed brings the form back with the error
 * text. Logging out returns the page to the home choices with empty password fields.
 */
#include "phone/accounts/login_ui.h"

#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/internet_controller.h"
#include "phone/accounts/form_checks.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::InternetController;

namespace {

// Without a connectivity probe in the scene the forms open.
bool HasInternet() {
  // Only a probe that exists and answers no keeps a form closed. OnLoginClick and OnRegisterClick
  // ask here before they change any panel, so a refusal leaves the page exactly as it was.
  auto* probe = InternetController::Instance();
  return probe == nullptr || probe->ActivityNeedAndHasInternet(true);
}

// An unassigned field reads as empty text, so the form checks treat it like a field the user left
// blank.
std::string TextOf(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

// Masking follows the toggle directly: on hides the characters, off shows them. The label is
// refreshed right after the content type changes, so text already typed takes on the new look
// without another keystroke.
void Look(const engine::Ref<engine::InputField>& field, bool masked) {
  auto* f = field.Get();
  if (f == nullptr) return;
  f->SetContentType(masked ? engine::InputField::ContentType::Password : engine::InputField::ContentType::Standard);
  f->ForceLabelUpdate();
}

void SetOn(const engine::Ref<engine::Toggle>& toggle, bool on) {
  if (auto* t = toggle.Get()) t->SetIsOn(on);
}

}  // namespace

void LoginUI::Awake() { instance = engine::Ref<LoginUI>(this); }

void LoginUI::OnDestroy() {
  // The reference is cleared only while it still points at this page. If a newer page has already
  // registered itself in Awake, destroying the old one must not wipe that out.
  if (instance.Get() == this) instance.Reset();
}

void LoginUI::Start() {
  // Pairs a toggle with a member handler. The bool of the event is dropped because the handlers
  // read isOn() from the toggle itself; toggles that are not assigned are skipped.
  auto bindLook = [this](const engine::Ref<engine::Toggle>& toggle, void (LoginUI::*handler)(engine::Toggle&)) {
    if (auto* t = toggle.Get()) t->onValueChanged.AddListener(*this, [this, t, handler](bool) { (this->*handler)(*t); });
  };
  bindLook(lookPassword_ReisterPanel, &LoginUI::lookPassword_Register);
  bindLook(lookPasswordConfirm_ReisterPanel, &LoginUI::lookPasswordConfirm_Register);
  bindLook(lookPassword_LoginPanel, &LoginUI::lookPassword_Login);

  // The stored-user check of the user state answers first.
  SetShown(Back, false);
  SetShown(Loader, true);
  SetShown(homePanel, false);

  // Options already set on the dropdown win over professionlist. Otherwise the list is added
  // first, since index 1 needs options to point at; with the default list that preselects Student.
  if (auto* dropdown = DropDownprofession.Get(); dropdown != nullptr && dropdown->options.empty()) {
    dropdown->AddOptions(professionlist);
    dropdown->SetValue(1);
  }
  if (auto* field = CompanyorSchool.Get()) field->DeactivateInputField();

  if (auto* users = UserController::Instance()) {
    // This event ends the starting state set above, in which the loader is up and the home choices
    // are hidden.
    users->OnUserNotAutoLogin.AddListener(*this, [this] {
      SetShown(Loader, false);
      SetShown(homePanel, true);
    });
    users->OnLogoutEvent.AddListener(this, &LoginUI::OnUserLogout);
  }
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) {
    client->CategoriesReceived.AddListener(this, &LoginUI::OnDatabaseUpdated);
  }
  // Login and AlreadyHaveAccount share one handler, and both confirm buttons share Confirm. Which
  // request is sent therefore depends on isDoingLogin and not on the button pressed.
  OnClick(Login, *this, [this] { OnLoginClick(); });
  OnClick(AlreadyHaveAccount, *this, [this] { OnLoginClick(); });
  OnClick(Register, *this, [this] { OnRegisterClick(); });
  OnClick(InputLoginConfirm, *this, [this] { Confirm(); });
  OnClick(InputRegisterConfirm, *this, [this] { Confirm(); });
  OnClick(ResetPassword, *this, [this] { CallResetPassword(); });
  OnClick(Back, *this, [this] { OnBack(); });
  OnClick(Skip, *this, [] { OnSkipEvent.Invoke(); });
}

void LoginUI::Update() {
  if (!IsShown(LoginMainPanel)) return;
  // Asked again on each update while the page is shown, so Skip becomes usable as soon as one
  // category with videos is in the library, and is disabled again if there are none.
  SetInteractable(Skip, !OrvoVRPlayer::Library::OrvoPlayerLibrary::GetCategoriesWithVideos().empty());
}

void LoginUI::OnDatabaseUpdated(
    const KestrionCommons::Firebase::Database::RecordList<KestrionCommons::Firebase::Model::Category>&) {
  // The received categories are not read here; their arrival is only the signal to end the
  // animation.
  if (auto* anim = Anim.Get()) anim->Show(false);
}

void LoginUI::OnLoginClick() {
  if (!HasInternet()) return;
  // Must be set together with the panels below, or Confirm would send the fields of the other
  // form.
  isDoingLogin = true;
  SetShown(InputLoginConfirm, true);
  SetShown(ResetPassword, true);
  SetShown(LoginInputPanel, true);
  SetShown(Back, true);
  SetShown(RegisterInputPanel, false);
  SetShown(homePanel, false);
  SetShown(InputRegisterConfirm, false);
  // The sign-in check takes only the email and password, so this box has no say in signing in.
  // OnRegisterClick clears it, so each registration opened there begins without consent given.
  SetOn(PrivacyPlociyCheckbox, true);
}

void LoginUI::OnRegisterClick() {
  if (!HasInternet()) return;
  isDoingLogin = false;
  SetShown(RegisterInputPanel, true);
  SetShown(InputRegisterConfirm, true);
  SetShown(Back, true);
  SetShown(LoginInputPanel, false);
  SetShown(homePanel, false);
  SetShown(ResetPassword, false);
  SetShown(InputLoginConfirm, false);
  SetOn(PrivacyPlociyCheckbox, false);
}

// Both confirm buttons are made visible again because opening one form hides the button of the
// other. Messages are cleared too, so a form opened later does not show an old error.
void LoginUI::OnBack() {
  SetShown(InputLoginConfirm, true);
  SetShown(InputRegisterConfirm, true);
  SetShown(LoginInputPanel, false);
  SetShown(RegisterInputPanel, false);
  SetShown(Back, false);
  SetShown(homePanel, true);
  ResetErrorMessage();
}

void LoginUI::Confirm() {
  if (isDoingLogin) {
    ConfirmSignIn();
  } else {
    ConfirmRegistration();
  }
}

void LoginUI::ConfirmSignIn() {
  const std::string email = TextOf(Login_EmailField), password = TextOf(Login_PasswordField);
  // A returned text means the input was refused. It is shown while the form is still open and no
  // request has been made.
  if (auto error = CheckSignIn(email, password)) {
    SetErrorMessage(*error);
    return;
  }
  auto* users = UserController::Instance();
  if (users == nullptr) {
    SetErrorMessage("An error ocurred. Please Try again later.");
    return;
  }
  // These three steps are what RequestFailed undoes. They come before the call so that a failure
  // reported straight away would still end with the form visible and the loader gone.
  SetShown(Loader, true);
  SetShown(Back, false);
  SetShown(LoginInputPanel, false);
  // The answer can arrive after the page is destroyed, so the callback holds a reference it can
  // test instead of a bare this.
  engine::Ref<LoginUI> self(this);
  users->FirebaseLogin(email, password, [](const std::string&) {}, [self](const std::string& text) {
    if (auto* me = self.Get()) me->RequestFailed(me->LoginInputPanel, text);
  });
}

void LoginUI::ConfirmRegistration() {
  // An unassigned privacy checkbox counts as not accepted. Only these four values go through
  // CheckRegistration; the names, company and learning area are read later and passed on
  // unchecked.
  RegistrationForm form{TextOf(Register_EmailField), TextOf(Register_PasswordField), TextOf(Register_PasswordConfirmField),
                        PrivacyPlociyCheckbox && PrivacyPlociyCheckbox->isOn()};
  if (auto error = CheckRegistration(form)) {
    SetErrorMessage_Register(*error);
    return;
  }
  auto* users = UserController::Instance();
  if (users == nullptr) {
    SetErrorMessage_Register("An error ocurred. Please Try again later.");
    return;
  }
  SetShown(Loader, true);
  SetShown(Back, false);
  SetShown(RegisterInputPanel, false);
  engine::Ref<LoginUI> self(this);
  users->FirebaseRegister(form.email, form.password, TextOf(FirstName), TextOf(LastName), TextOf(CompanyorSchool),
                          TextOf(LearningArea), NewsCheckbox && NewsCheckbox->isOn(), [](const std::string&) {},
                          [self](const std::string& text) {
                            auto* me = self.Get();
                            if (me == nullptr) return;
                            // The registration message sits in an object of its own that
                            // ResetErrorMessage hides. RequestFailed fills in the text only, so
                            // the object has to be shown here.
                            SetShown(me->Register_error, true);
                            me->RequestFailed(me->RegisterInputPanel, text);
                          });
}

void LoginUI::RequestFailed(const engine::Ref<engine::SceneObject>& form, const std::string& text) {
  engine::Log::Info("Error From LoginUI: " + text);
  SetShown(form, true);
  SetShown(Loader, false);
  SetShown(Back, true);
  // The form passed in also decides where the message goes: the registration panel selects the
  // registration text, another panel the sign-in text.
  SetText(form.Get() == RegisterInputPanel.Get() ? Register_errorText : Login_errorText, text);
}

void LoginUI::CallResetPassword() {
  const std::string email = TextOf(Login_EmailField);
  if (email.empty()) {
    SetErrorMessage("Please enter an email.");
    return;
  }
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) {
    SetErrorMessage("An error has occurred. Please try again");
    return;
  }
  // The sign-in form stays open under the loader, as the email came from it. Both callbacks take
  // the loader down, and the confirmation of a sent mail uses the same text line as the errors.
  SetShown(Loader, true);
  engine::Ref<LoginUI> self(this);
  client->ResetPassword(
      PasswordResetBody(email),
      [self, email](const std::string&) {
        if (auto* me = self.Get()) {
          SetShown(me->Loader, false);
          me->SetErrorMessage("Reset Password sent to: " + email);
        }
      },
      [self](const std::string&) {
        if (auto* me = self.Get()) {
          SetShown(me->Loader, false);
          me->SetErrorMessage("An error has occurred. Please try again");
        }
      },
      std::nullopt, "");
}

// Copies the chosen option's text into CompanyorSchool, the field ConfirmRegistration sends. For
// example, index 0 of the default list writes Teacher. An index outside the options leaves the
// field unchanged.
void LoginUI::Updateprofession() {
  auto* dropdown = DropDownprofession.Get();
  auto* field = CompanyorSchool.Get();
  if (dropdown == nullptr || field == nullptr) return;
  const int index = dropdown->value();
  if (index >= 0 && index < static_cast<int>(dropdown->options.size())) {
    field->SetText(dropdown->options[static_cast<std::size_t>(index)].text);
  }
}

void LoginUI::OnUserLogout() {
  Reset();
  SetShown(Loader, false);
  // The next person at this phone must not be able to reveal the last one's password.
  for (const auto* field : {&Login_PasswordField, &Register_PasswordField, &Register_PasswordConfirmField}) {
    if (auto* f = field->Get()) f->SetText("");
  }
}

void LoginUI::Reset() {
  SetShown(LoginInputPanel, false);
  SetShown(RegisterInputPanel, false);
  SetShown(homePanel, true);
}

// Changes panels only and does not end the user's session. The confirm and reset buttons hidden
// here are shown again by OnLoginClick.
void LoginUI::Logout() {
  SetShown(LoginMainPanel, true);
  SetShown(homePanel, true);
  SetShown(LoginInputPanel, false);
  SetShown(RegisterInputPanel, false);
  SetShown(InputLoginConfirm, false);
  SetShown(ResetPassword, false);
  SetShown(Loader, false);
}

void LoginUI::ResetErrorMessage() {
  SetShown(Register_error, false);
  SetText(Login_errorText, "");
  SetText(Register_errorText, "");
}

void LoginUI::SetErrorMessage(const std::string& text) {
  engine::Log::Info("Login Error: " + text);
  SetText(Login_errorText, text);
}

void LoginUI::SetErrorMessage_Register(const std::string& text) {
  SetShown(Register_error, true);
  engine::Log::Info("Login Error: " + text);
  SetText(Register_errorText, text);
}

void LoginUI::lookPassword_Login(engine::Toggle& toggle) { Look(Login_PasswordField, toggle.isOn()); }
void LoginUI::lookPassword_Register(engine::Toggle& toggle) { Look(Register_PasswordField, toggle.isOn()); }
void LoginUI::lookPasswordConfirm_Register(engine::Toggle& toggle) {
  Look(Register_PasswordConfirmField, toggle.isOn());
}

// Hands the members to the visitor under their exact names, odd spellings included, so changing a
// string changes the name a visitor sees. The two operations at the end are not called from within
// this class.
void LoginUI::Fields(engine::FieldVisitor& v) {
  v.Field("Login", Login);
  v.Field("Register", Register);
  v.Field("Skip", Skip);
  v.Field("Login_errorText", Login_errorText);
  v.Field("Register_errorText", Register_errorText);
  v.Field("Register_error", Register_error);
  v.Field("LoginMainPanel", LoginMainPanel);
  v.Field("LoginInputPanel", LoginInputPanel);
  v.Field("RegisterInputPanel", RegisterInputPanel);
  v.Field("homePanel", homePanel);
  v.Field("InputLoginConfirm", InputLoginConfirm);
  v.Field("InputRegisterConfirm", InputRegisterConfirm);
  v.Field("lookPassword_ReisterPanel", lookPassword_ReisterPanel);
  v.Field("lookPasswordConfirm_ReisterPanel", lookPasswordConfirm_ReisterPanel);
  v.Field("lookPassword_LoginPanel", lookPassword_LoginPanel);
  v.Field("Back", Back);
  v.Field("AlreadyHaveAccount", AlreadyHaveAccount);
  v.Field("Login_EmailField", Login_EmailField);
  v.Field("Login_PasswordField", Login_PasswordField);
  v.Field("Register_EmailField", Register_EmailField);
  v.Field("Register_PasswordField", Register_PasswordField);
  v.Field("Register_PasswordConfirmField", Register_PasswordConfirmField);
  v.Field("FirstName", FirstName);
  v.Field("LastName", LastName);
  v.Field("CompanyorSchool", CompanyorSchool);
  v.Field("LearningArea", LearningArea);
  v.Field("DropDownprofession", DropDownprofession);
  v.Field("professionlist", professionlist);
  v.Field("PrivacyPlociyCheckbox", PrivacyPlociyCheckbox);
  v.Field("NewsCheckbox", NewsCheckbox);
  v.Field("ResetPassword", ResetPassword);
  v.Field("Loader", Loader);
  v.Field("Anim", Anim);
  v.Field("isDoingLogin", isDoingLogin);
  v.Operation("Updateprofession", this, &LoginUI::Updateprofession);
  v.Operation("Logout", this, &LoginUI::Logout);
}

}  // namespace OrvoMobilePlayer::UI
