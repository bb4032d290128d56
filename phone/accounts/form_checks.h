// The checks of the sign-in and registration forms and the password-reset request body.
#pragma once

#include <optional>
#include <string>

namespace OrvoMobilePlayer::UI {

struct RegistrationForm {
  std::string email, password, passwordConfirm;
  bool privacyAccepted = false;
};

// The message of the first failing check, or nothing when the form may be sent.
std::optional<std::string> CheckSignIn(const std::string& email, const std::string& password);
std::optional<std::string> CheckRegistration(const RegistrationForm& form);

// The identity service's reset request: "email", "requestType" and "returnSecureToken", all texts.
std::string PasswordResetBody(const std::string& email);

}  // namespace OrvoMobilePlayer::UI
