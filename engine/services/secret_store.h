// Secrets encrypted at rest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Named secrets encrypted at rest (XSalsa20-Poly1305). The key lives in its own file readable by
// the user only; each entry is a file of its own. Both sit in the given folder (the config path,
// outside the persistent data folder that a cache clear empties).
class SecretStore {
 public:
  explicit SecretStore(std::filesystem::path folder);

  // Names are letters, digits, '_', '-' and '.'; the key file is made on the first Set.
  bool Set(std::string_view name, std::string_view value, std::string* error = nullptr);
  // Nothing (with the reason) when the entry is missing, damaged or sealed with another key.
  std::optional<std::string> Get(std::string_view name, std::string* error = nullptr) const;
  bool Has(std::string_view name) const;
  bool Delete(std::string_view name);

 private:
  std::filesystem::path EntryPath(std::string_view name) const;

  std::filesystem::path folder_;
};

}  // namespace engine
