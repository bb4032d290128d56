// The local backend's identity service over a fresh folder with two signed-in accounts, whose ids and
// tokens request texts may name: $UID, $TOKEN, $REFRESH and $OTHER_UID, $OTHER_TOKEN.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "localbackend/identity.h"
#include "localbackend/json_lines.h"

namespace fuzz {

// Every service of a fuzz run sees this time, so tokens never expire between inputs.
inline constexpr std::int64_t kNowMs = 1767225600000;

class BackendState {
 public:
  explicit BackendState(const std::filesystem::path& folder);
  BackendState(const BackendState&) = delete;
  BackendState& operator=(const BackendState&) = delete;

  localbackend::Identity& identity() { return *identity_; }
  const std::map<std::string, std::string>& names() const { return names_; }

 private:
  void SignIn(const std::string& email, const std::string& password, const std::string& prefix);

  localbackend::JsonLines outbox_;
  std::optional<localbackend::Identity> identity_;
  std::map<std::string, std::string> names_;
};

}  // namespace fuzz
