#pragma once

// Accounts with e-mail and password, the legacy relying-party endpoints, account deletion and
// token refresh, with the real service's field names and error keywords.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "json_lines.h"
#include "server.h"
#include "tokens.h"

namespace localbackend {

class Identity {
 public:
  enum class AuthState { None, Valid, Expired, Invalid };
  struct Auth {
    AuthState state = AuthState::None;
    std::string uid;
  };

  Identity(std::filesystem::path file, PasswordHashing hashing, int token_ttl_s,
           std::function<std::int64_t()> now_ms, JsonLines& outbox, bool email_privacy = false);

  bool Load(std::string* error);
  // Seed accounts carry a plain password, hashed here.
  bool AddSeedAccount(const std::string& email, const std::string& password, const std::string& local_id,
                      std::string* error);

  // operation: "verifyPassword", "signupNewUser", "getOobConfirmationCode", "accounts:delete", "token".
  void Handle(const std::string& operation, const httplib::Request& req, const std::string& body,
              httplib::Response& res);

  // An id token as the database and storage check it; an empty token gives AuthState::None.
  Auth Authenticate(std::string_view id_token) const;

 private:
  struct Account {
    std::string email;
    std::string password_hash;
    std::int64_t created_ms = 0;
  };

  void VerifyPassword(const nlohmann::json& body, httplib::Response& res);
  void SignUp(const nlohmann::json& body, httplib::Response& res);
  void SendOobCode(const nlohmann::json& body, httplib::Response& res);
  void DeleteAccount(const nlohmann::json& body, httplib::Response& res);
  void Refresh(const nlohmann::json& body, httplib::Response& res);

  std::string HashPassword(const std::string& password) const;
  bool SaveLocked(std::string* error) const;
  std::optional<std::string> UidOfEmailLocked(const std::string& email) const;
  // Issues a token pair for uid and records the refresh token (mutex held).
  std::pair<std::string, std::string> IssueLocked(const std::string& uid, const std::string& email);

  std::filesystem::path file_;
  PasswordHashing hashing_;
  int token_ttl_s_;
  std::function<std::int64_t()> now_ms_;
  JsonLines& outbox_;
  bool email_privacy_;

  mutable std::mutex mutex_;
  std::string secret_;
  std::optional<TokenIssuer> issuer_;
  std::map<std::string, Account> accounts_;             // by user id
  std::map<std::string, std::string> refresh_tokens_;  // sha-256 of the token -> user id
};

}  // namespace localbackend
