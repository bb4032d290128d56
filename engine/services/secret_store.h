// Secrets encrypted at rest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a secret store keeps its key.
enum class KeyKeeping {
  // In the desktop's Secret Service when the session offers one (a key file from before moves
  // there); in the key file without one, which the store says once in the log.
  DesktopKeyring,
  KeyFile,  // always in the key file
};

// Named secrets encrypted at rest (XSalsa20-Poly1305); each entry is a file of its own in the
// given folder (the config path, outside the persistent data folder that a cache clear empties).
// The key sits apart from them in the desktop's keyring, or else in a file beside them readable
// by the user only.
class SecretStore {
 public:
  explicit SecretStore(std::filesystem::path folder, KeyKeeping keeping = KeyKeeping::KeyFile);

  // Names are letters, digits, '_', '-' and '.'; the key file is made on the first Set.
  bool Set(std::string_view name, std::string_view value, std::string* error = nullptr);
  // Nothing (with the reason) when the entry is missing, damaged or sealed with another key.
  std::optional<std::string> Get(std::string_view name, std::string* error = nullptr) const;
  bool Has(std::string_view name) const;
  bool Delete(std::string_view name);

 private:
  std::filesystem::path EntryPath(std::string_view name) const;
  // The key into `key` (32 bytes); made when `create` and none exists yet.
  bool ObtainKey(unsigned char* key, bool create, std::string& error) const;
  bool KeyFromFile(unsigned char* key, bool create, std::string& error) const;

  std::filesystem::path folder_;
  KeyKeeping keeping_;
  mutable bool saidFallback_ = false;
};

}  // namespace engine
