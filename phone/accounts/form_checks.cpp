/*
 * Judges the typed texts before a request is made and builds the reset request. Sign-in and
 * registration share CheckAccount, so an address or password gets the same verdict in both;
 * registration then adds its own two checks. Each function stops at the first failure, so the
 * order of the checks decides which message is shown.
 */
#include "phone/accounts/form_checks.h"

#include <nlohmann/json.hpp>

#include "foundation/utf16.h"

namespace OrvoMobilePlayer::UI {

namespace {

std::optional<std::string> CheckAccount(const std::string& email, const std::string& password) {
  if (email.empty()) return "Please enter an email address.";
  if (email.find('@') == std::string::npos) return "Please enter a valid email.";
  // Counts UTF-16 units, not bytes: six accented letters of two bytes each count as 6 and pass.
  if (orvo::utf16::Length(password) < 6) return "Password must include more than 6 characters";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckSignIn(const std::string& email, const std::string& password) {
  return CheckAccount(email, password);
}

std::optional<std::string> CheckRegistration(const RegistrationForm& form) {
  if (auto error = CheckAccount(form.email, form.password)) return error;
  if (form.passwordConfirm != form.password) return "Password and confirm password does not match";
  if (!form.privacyAccepted) return "Please Accept terms and Conditions of Privacy Policy";
  return std::nullopt;
}

std::string PasswordResetBody(const std::string& email) {
  nlohmann::ordered_json body;
  body["email"] = email;
  body["requestType"] = "PASSWORD_RESET";
  body["returnSecureToken"] = "true";
  // Quotes in the address are escaped here; text that is not valid UTF-8 makes dump throw.
  return body.dump();
}

}  // namespace OrvoMobilePlayer::UI
