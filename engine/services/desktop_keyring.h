// The desktop's Secret Service (GNOME Keyring, KWallet) as a place for one key per folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::desktop_keyring {

// Whether this session has a bus on which a Secret Service could answer.
bool SessionOffersOne();

enum class Found { Key, Nothing, Unavailable };

// The key kept for folder: Key (in `key`), Nothing stored yet, or Unavailable (no service, a
// locked keyring the user did not open; `error` says why).
Found Lookup(const std::filesystem::path& folder, std::string& key, std::string& error);
bool Store(const std::filesystem::path& folder, std::string_view key, std::string& error);

}  // namespace engine::desktop_keyring
