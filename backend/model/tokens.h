#pragma once

#include <optional>
#include <string>

#include "backend/json/schema.h"

namespace KestrionCommons::Firebase::Response {

using Json::DateTime;

// A token text with its expiry time (UTC). Kept in the protected store, never in the database.
struct Token {
  std::optional<std::string> token;
  DateTime timestamp;

  Token() = default;
  // The expiry is `now` plus the lifetime; `now` is the current UTC time unless a test gives one.
  Token(std::string text, float seconds, DateTime now = Json::UtcNow())
      : token(std::move(text)), timestamp(Json::AddSeconds(now, seconds)) {}

  template <class S>
  static void Describe(S& s) {
    s.Field("token", &Token::token);
    s.Field("timestamp", &Token::timestamp);
  }
};

struct RefreshToken : Token {
  using Token::Token;

  template <class S>
  static void Describe(S& s) {
    Token::Describe(s);
  }
};

// Reply of sign-in and sign-up.
struct LoginTokenResponse {
  std::optional<std::string> LocalId;
  std::optional<std::string> Email;
  std::optional<std::string> IdToken;
  std::optional<std::string> RefreshToken;
  float ExpiresIn = 0.0f;

  template <class S>
  static void Describe(S& s) {
    s.Field("localId", &LoginTokenResponse::LocalId);
    s.Field("email", &LoginTokenResponse::Email);
    s.Field("idToken", &LoginTokenResponse::IdToken);
    s.Field("refreshToken", &LoginTokenResponse::RefreshToken);
    s.Field("expiresIn", &LoginTokenResponse::ExpiresIn);
  }
};

// Reply of a token refresh.
struct RefreshTokenResponse {
  std::optional<std::string> AccessToken;
  float ExpiresIn = 0.0f;
  std::optional<std::string> TokenType;
  std::optional<std::string> RefreshToken;
  std::optional<std::string> IdToken;
  std::optional<std::string> UserId;
  std::optional<std::string> ProjectId;

  template <class S>
  static void Describe(S& s) {
    s.Field("access_token", &RefreshTokenResponse::AccessToken);
    s.Field("expires_in", &RefreshTokenResponse::ExpiresIn);
    s.Field("token_type", &RefreshTokenResponse::TokenType);
    s.Field("refresh_token", &RefreshTokenResponse::RefreshToken);
    s.Field("id_token", &RefreshTokenResponse::IdToken);
    s.Field("user_id", &RefreshTokenResponse::UserId);
    s.Field("project_id", &RefreshTokenResponse::ProjectId);
  }
};

}  // namespace KestrionCommons::Firebase::Response
