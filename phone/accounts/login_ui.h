// The sign-in page: home choices, the sign-in form with the reset mail, registration, the busy overlay.
#pragma once

#include <string>
#include <vector>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/framework/ui_animation.h"

namespace OrvoMobilePlayer::UI {

// One page object holds references to its widgets and switches between them. References may be
// unassigned, so the code tests them or uses helpers that do. Of its own state, only isDoingLogin
// carries over from one click to the next.
class LoginUI : public engine::Component {
 public:
  // Set in Awake and cleared in OnDestroy, so Instance() returns null when no page is registered
  // and callers must test it.
  static inline engine::Ref<LoginUI> instance;
  static LoginUI* Instance() { return instance.Get(); }
  // Static, so listeners can be added before a page exists and stay when it is destroyed. Being
  // constinit, it is ready before any dynamic initialisation runs.
  static constinit inline CustomEvent<> OnSkipEvent;

  engine::Ref<engine::Button> Login, Register, Skip;
  engine::Ref<engine::TextGraphic> Login_errorText, Register_errorText;
  // Holder of the registration message, shown and hidden separately from the text in
  // Register_errorText.
  engine::Ref<engine::SceneObject> Register_error;
  engine::Ref<engine::SceneObject> LoginMainPanel, LoginInputPanel, RegisterInputPanel, homePanel;
  engine::Ref<engine::Button> InputLoginConfirm, InputRegisterConfirm;
  engine::Ref<engine::Toggle> lookPassword_ReisterPanel, lookPasswordConfirm_ReisterPanel, lookPassword_LoginPanel;
  engine::Ref<engine::Button> Back, AlreadyHaveAccount;
  engine::Ref<engine::InputField> Login_EmailField, Login_PasswordField, Register_EmailField, Register_PasswordField,
      Register_PasswordConfirmField, FirstName, LastName, CompanyorSchool, LearningArea;
  engine::Ref<engine::Dropdown> DropDownprofession;
  // Used only when the dropdown has no options of its own. The order matters, because Start
  // selects index 1, which is Student here.
  std::vector<std::string> professionlist{"Teacher", "Student", "Agricultural Event Organiser",
                                          "Agricultural Industry Member", "Content Creator/Contributor", "Other"};
  engine::Ref<engine::Toggle> PrivacyPlociyCheckbox, NewsCheckbox;
  engine::Ref<engine::Button> ResetPassword;
  engine::Ref<engine::SceneObject> Loader;
  engine::Ref<UI_Animation> Anim;
  // True from opening the sign-in form until the registration form is opened; going back does not
  // change it.
  bool isDoingLogin = false;

  engine::Toggle* LookPassword_ReisterPanel() const { return lookPassword_ReisterPanel.Get(); }
  engine::Toggle* LookPasswordConfirm_ReisterPanel() const { return lookPasswordConfirm_ReisterPanel.Get(); }
  engine::Toggle* Login_Passwordlook() const { return lookPassword_LoginPanel.Get(); }

  void OnLoginClick();
  void OnRegisterClick();
  void Confirm();
  void CallResetPassword();
  void OnUserLogout();
  void OnDatabaseUpdated(const KestrionCommons::Firebase::Database::RecordList<
                         KestrionCommons::Firebase::Model::Category>& categories);
  // Returns to the home choices but leaves the loader and the typed text alone; OnUserLogout
  // handles those.
  void Reset();
  void Logout();
  void ResetErrorMessage();
  void SetErrorMessage(const std::string& text);
  void SetErrorMessage_Register(const std::string& text);
  // The handlers mask the password while the toggle is on and show it while it is off.
  void lookPassword_Login(engine::Toggle& toggle);
  void lookPassword_Register(engine::Toggle& toggle);
  void lookPasswordConfirm_Register(engine::Toggle& toggle);
  void Updateprofession();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnBack();
  void ConfirmSignIn();
  void ConfirmRegistration();
  // A failed request brings its form back, with Back to leave it.
  void RequestFailed(const engine::Ref<engine::SceneObject>& form, const std::string& text);
};

}  // namespace OrvoMobilePlayer::UI
