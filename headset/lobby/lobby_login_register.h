// The lobby's sign-in and registration form.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "headset/lobby/lobby_page.h"
#include "playback/ui_kit/lobby_input_field.h"

namespace KestrionCommons::Lobby {

class LobbyLoginRegister : public LobbyPage {
 public:
  // Which form the page shows; set by the lobby manager before it opens the page.
  static inline bool IsRegister = false;
  static void ResetStatics() { IsRegister = false; }

  engine::Ref<engine::Button> confirmButton;
  engine::Ref<LobbyInputField> userField, passField, firstnameField, lastnameField, companyorschoolField,
      learningareaField;
  engine::Ref<engine::Toggle> NewsUpdatecheckbox;
  engine::Ref<engine::TextGraphic> titleLabel, subtitleLabel;
  engine::Ref<engine::SceneObject> ResetPasswordField;
  CustomEvent<std::string, std::string> LoginConfirmPressed;
  CustomEvent<std::string> ForgotPasswordConfirmPressed;

  void ShowPage() override;
  void HidePage() override;
  bool FieldErrors() override;
  void OnLoginPressed();
  void OnRegisterPressed();
  void OnForgotPasswordPressed();
  void OnLoginRegisterError(const std::string& message);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  ConfirmAction confirm_;
};

// The text of a lobby field, empty when the field or its input is missing.
std::string FieldText(const engine::Ref<LobbyInputField>& field);

}  // namespace KestrionCommons::Lobby
