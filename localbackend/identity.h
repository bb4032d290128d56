#pragma once

// Accounts with e-mail and password, the legacy relying-party endpoints, account deletion and
// token refresh, with the real service's field names and error keywords.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <semaphore>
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
    bool admin = false;  // a valid token of an account marked as the administrator
  };

  // tokens_file: the refresh tokens, one appended line per sign-in, so that a sign-in never
  // rewrites the accounts. password_checks hashes run at once; a check waits password_wait for a turn.
  Identity(std::filesystem::path file, std::filesystem::path tokens_file, PasswordHashing hashing, int token_ttl_s,
           std::function<std::int64_t()> now_ms, JsonLines& outbox, int password_checks,
           std::chrono::milliseconds password_wait);

  bool Load(std::string* error);
  // Seed accounts carry a plain password, hashed here.
  bool AddSeedAccount(const std::string& email, const std::string& password, const std::string& local_id,
                      bool admin, std::string* error);
  bool SetAdministrator(const std::string& uid, std::string* error);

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
    bool admin = false;
  };
  struct RefreshToken {
    std::string uid;
    std::int64_t issued_ms = 0;
  };

  void VerifyPassword(const nlohmann::json& body, httplib::Response& res);
  void SignUp(const nlohmann::json& body, httplib::Response& res);
  void SendOobCode(const nlohmann::json& body, httplib::Response& res);
  void DeleteAccount(const nlohmann::json& body, httplib::Response& res);
  void Refresh(const nlohmann::json& body, httplib::Response& res);

  std::string HashPassword(const std::string& password) const;
  // A turn to run a password hash; false when none came within the wait (the reply is then 503).
  bool AwaitPasswordTurn(httplib::Response& res);
  void EndPasswordTurn();
  bool SaveLocked(std::string* error) const;
  // Drops the tokens of deleted accounts and all but the newest few of each account.
  void PruneTokensLocked();
  bool RewriteTokensLocked(std::string* error);
  bool LoadTokensLocked(std::string* error);
  // Appends the new token issued by IssueLocked to the token log.
  bool RecordTokenLocked(const std::string& refresh_token, std::string* error);
  std::optional<std::string> UidOfEmailLocked(const std::string& email) const;
  // Issues a token pair for uid and records the refresh token (mutex held).
  std::pair<std::string, std::string> IssueLocked(const std::string& uid, const std::string& email);

  std::filesystem::path file_;
  std::filesystem::path tokens_file_;
  PasswordHashing hashing_;
  int token_ttl_s_;
  std::function<std::int64_t()> now_ms_;
  JsonLines& outbox_;
  std::counting_semaphore<64> password_turns_;
  std::chrono::milliseconds password_wait_;
  JsonLines token_log_;

  mutable std::mutex mutex_;
  std::string secret_;
  std::optional<TokenIssuer> issuer_;
  std::map<std::string, Account> accounts_;             // by user id
  std::map<std::string, RefreshToken> refresh_tokens_;  // by sha-256 of the token
  std::int64_t last_issued_ms_ = 0;
};

}  // namespace localbackend
