/*
 * Makes and checks the backend's signed id tokens, and draws its random secrets, codes and user
 * ids from libsodium. A token is three base64url parts joined by dots: header, payload and an
 * HMAC-SHA256 over the first two. Issue and Check both go through Sign with the same secret, so a
 * token checks out only under the secret that signed it. Nothing about an issued token is stored
 * here; its expiry travels in the payload and is compared with the time the caller passes in.
 */
#include "tokens.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace localbackend {

namespace {
constexpr const char* kProjectId = "orvovr-local";
}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
  // The length libsodium reports includes a terminating zero, which it also writes: the 32 bytes
  // of a signature need 44, and 43 characters remain after the resize.
  const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    variant);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

// Decoded bytes never outnumber the characters, so a buffer of the text's size is enough. No
// ignored characters and no end pointer are given, so padding, spaces or a stray dot make the
// whole text fail. After a failure, out holds no usable result.
bool Base64UrlDecode(std::string_view text, std::string& out) {
  out.assign(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return false;
  }
  out.resize(length);
  return true;
}

TokenIssuer::TokenIssuer(std::string secret) : secret_(std::move(secret)) {}

std::string TokenIssuer::Sign(std::string_view signing_input) const {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  // The init, update and final calls take a key of any length, while the one-call form expects
  // exactly 32 bytes. NewSecret returns 64 hexadecimal characters, and they are used as text, not
  // turned back into bytes.
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret_.data()), secret_.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(signing_input.data()),
                                signing_input.size());
  crypto_auth_hmacsha256_final(&state, mac);
  return Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac), sizeof mac));
}

// The signature covers the encoded text, not the JSON, so Check can verify it without rebuilding
// the payload. Dumping throws if uid or email is not valid UTF-8.
std::string TokenIssuer::Issue(const std::string& uid, const std::string& email, std::int64_t now_s,
                               int ttl_s) const {
  const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const nlohmann::json payload = {{"iss", kProjectId},     {"aud", kProjectId}, {"sub", uid},
                                  {"user_id", uid},        {"email", email},    {"iat", now_s},
                                  {"auth_time", now_s},    {"exp", now_s + ttl_s}};
  std::string input = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(payload.dump());
  std::string signature = Sign(input);
  return input + "." + signature;
}

// Returns Invalid with an empty uid at every early exit; an Expired token still carries its uid.
// The signature is compared before the payload is decoded or parsed.
TokenIssuer::Checked TokenIssuer::Check(std::string_view token, std::int64_t now_s) const {
  Checked result;
  const std::size_t last_dot = token.rfind('.');
  if (last_dot == std::string_view::npos) return result;
  const std::string_view input = token.substr(0, last_dot);
  const std::string expected = Sign(input);
  const std::string_view given = token.substr(last_dot + 1);
  // sodium_memcmp reads the same number of bytes from both sides, so the sizes must be found equal
  // first.
  if (given.size() != expected.size() || sodium_memcmp(given.data(), expected.data(), expected.size()) != 0) {
    return result;
  }
  const std::size_t first_dot = input.find('.');
  if (first_dot == std::string_view::npos) return result;
  std::string payload_text;
  if (!Base64UrlDecode(input.substr(first_dot + 1), payload_text)) return result;
  // With exceptions off, bad JSON gives a discarded value, which the is_object test below turns
  // away.
  const nlohmann::json payload = nlohmann::json::parse(payload_text, nullptr, false);
  if (!payload.is_object() || !payload.contains("exp") || !payload["exp"].is_number_integer() ||
      !payload.contains("user_id") || !payload["user_id"].is_string()) {
    return result;
  }
  result.uid = payload["user_id"].get<std::string>();
  // The expiry second itself counts as expired: issued at 1000 for 3600 seconds, a token is Valid
  // at 4599 and Expired at 4600.
  result.state = payload["exp"].get<std::int64_t>() <= now_s ? State::Expired : State::Valid;
  return result;
}

std::string TokenIssuer::NewSecret() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

std::string TokenIssuer::NewCode(std::size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  return Base64UrlEncode(raw);
}

std::string TokenIssuer::NewRefreshToken() { return NewCode(48); }

std::string TokenIssuer::NewUserId() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string id(28, 'a');
  // Subtracting one keeps the string's terminating zero out of the draw, leaving 62 characters,
  // and randombytes_uniform picks each with equal chance where a plain remainder would favour
  // some.
  for (char& c : id) c = kChars[randombytes_uniform(sizeof kChars - 1)];
  return id;
}

std::string TokenIssuer::Sha256Hex(std::string_view text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace localbackend
