/*
 * Builds the identity service in a fixed order: the outbox opens first because the service is
 * constructed with it, then two accounts are seeded, and each signs in through the handler that
 * takes requests. The sign-in replies fill the map of placeholder names. A step that is refused
 * ends the run, so no input is tried against a half-built backend.
 */
#include "fuzz/support/backend_state.h"

#include <sodium.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "fuzz/support/fuzz_target.h"

namespace fuzz {

BackendState::BackendState(const std::filesystem::path& folder) {
  std::string error;
  if (sodium_init() < 0 || !outbox_.Open(folder / "outbox.jsonl", &error)) Broken("no outbox: " + error);
  identity_.emplace(folder / "accounts.json", folder / "refresh_tokens.jsonl", localbackend::PasswordHashing::Minimal,
                    3600, [] { return kNowMs; }, outbox_, 1, std::chrono::milliseconds(0));
  if (!identity_->Load(&error) ||
      !identity_->AddSeedAccount("ada@example.com", "secret1", "adaAdaAdaAdaAdaAdaAdaAdaAda1", false, &error) ||
      !identity_->AddSeedAccount("bob@example.com", "secret2", "bobBobBobBobBobBobBobBobBob2", false, &error)) {
    Broken("no accounts: " + error);
  }
  // The prefix is joined to the name's end: "$" gives $UID, "$OTHER_" gives $OTHER_UID.
  SignIn("ada@example.com", "secret1", "$");
  SignIn("bob@example.com", "secret2", "$OTHER_");
}

void BackendState::SignIn(const std::string& email, const std::string& password, const std::string& prefix) {
  httplib::Request req;
  req.method = "POST";
  httplib::Response res;
  const nlohmann::json body = {{"email", email}, {"password", password},
                               {"returnSecureToken", true}};
  identity_->Handle("verifyPassword", req, body.dump(), res);
  // With exceptions off, a body that is not JSON becomes a discarded value, which is no object and
  // so counts as a refusal.
  const auto reply = nlohmann::json::parse(res.body, nullptr, false);
  if (res.status != 200 || !reply.is_object()) Broken("sign-in refused: " + res.body);
  names_[prefix + "UID"] = reply.value("localId", "");
  names_[prefix + "TOKEN"] = reply.value("idToken", "");
  if (prefix == "$") names_["$REFRESH"] = reply.value("refreshToken", "");
}

}  // namespace fuzz
