#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace localbackend {

// Id tokens are signed JSON web tokens (HS256) carrying the user id and an expiry, so they stay
// valid across a restart; refresh tokens are long random values.
class TokenIssuer {
 public:
  enum class State { Valid, Expired, Invalid };
  struct Checked {
    State state = State::Invalid;
    std::string uid;
  };

  explicit TokenIssuer(std::string secret);

  std::string Issue(const std::string& uid, const std::string& email, std::int64_t now_s, int ttl_s) const;
  Checked Check(std::string_view token, std::int64_t now_s) const;

  static std::string NewSecret();        // 32 random bytes, hexadecimal
  static std::string NewRefreshToken();  // 48 random bytes, base64url
  static std::string NewUserId();        // 28 random letters and digits
  static std::string NewCode(std::size_t bytes);  // random base64url text
  static std::string Sha256Hex(std::string_view text);

 private:
  std::string Sign(std::string_view signing_input) const;
  std::string secret_;
};

std::string Base64UrlEncode(std::string_view bytes);
bool Base64UrlDecode(std::string_view text, std::string& out);

}  // namespace localbackend
