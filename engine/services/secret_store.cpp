/*
 * Seals each named secret into its own file with libsodium's secretbox, under one key per store
 * folder. Set() obtains or creates the key, seals the name together with the value and writes the
 * entry atomically; Get() reads the entry first, then the key, and checks the name after
 * decryption. ObtainKey() tries the desktop keyring when so configured and otherwise ends at the
 * key file. Both start with sodium_init(), which must succeed before any other libsodium call, and
 * key and plaintext buffers are wiped along the way.
 */
#include "engine/services/secret_store.h"

#include <sodium.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/desktop_keyring.h"
#include "engine/services/file_io.h"

namespace engine {
namespace {

// Leads every entry file, unencrypted, so Get() can turn away a foreign file before it asks for
// the key.
constexpr std::string_view kMagic = "OVSS1";
constexpr const char* kKeyFile = "secrets.key";
constexpr const char* kEntryFolder = "secrets";

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The name becomes a file name, so separators are excluded and "." and ".." are refused as
// folders. Zero bytes are excluded too, which lets one mark the end of the name in the sealed
// text.
bool ValidName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// The key is never written anywhere else and is wiped from memory after use.
class Key {
 public:
  Key() { sodium_memzero(bytes_, sizeof bytes_); }
  ~Key() { sodium_memzero(bytes_, sizeof bytes_); }
  // A copy would be one more place in memory holding the key.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  unsigned char* data() { return bytes_; }

 private:
  unsigned char bytes_[crypto_secretbox_KEYBYTES];
};

// Accepts only a file of exactly the key's length. The buffer read from disk is wiped whether or
// not the length fits, before the outcome is reported.
bool LoadKey(const std::filesystem::path& file, Key& key, std::string& error) {
  auto bytes = file_io::ReadWholeFile(file, error);
  if (!bytes) {
    error = "the secret store's key cannot be read (" + error + ")";
    return false;
  }
  bool ok = bytes->size() == crypto_secretbox_KEYBYTES;
  if (ok) std::copy(bytes->begin(), bytes->end(), key.data());
  sodium_memzero(bytes->data(), bytes->size());
  if (!ok) error = "the secret store's key file is malformed";
  return ok;
}

bool CreateKey(const std::filesystem::path& file, Key& key, std::string& error) {
  crypto_secretbox_keygen(key.data());
  std::string_view bytes(reinterpret_cast<const char*>(key.data()), crypto_secretbox_KEYBYTES);
  // The key counts as created only if this write succeeds; otherwise entries would be sealed with
  // a key that is lost on exit.
  return file_io::WriteFileAtomically(file, bytes, error, /*ownerOnly=*/true);
}

// The sealed text is the entry's name, a zero byte and the value, so an entry file copied over
// another name does not open.
std::string SealedText(std::string_view name, std::string_view value) {
  std::string text(name);
  text.push_back('\0');
  text.append(value);
  return text;
}

}  // namespace

SecretStore::SecretStore(std::filesystem::path folder, KeyKeeping keeping)
    : folder_(std::move(folder)), keeping_(keeping) {}

// Fills `key` only on success. With no file and `create` false it still calls LoadKey(), so that
// the failed read supplies the reason.
bool SecretStore::KeyFromFile(unsigned char* key, bool create, std::string& error) const {
  const std::filesystem::path keyFile = folder_ / kKeyFile;
  std::error_code ec;
  Key loaded;
  const bool ok = std::filesystem::exists(keyFile, ec) ? LoadKey(keyFile, loaded, error)
                                                        : (create ? CreateKey(keyFile, loaded, error)
                                                                  : LoadKey(keyFile, loaded, error));
  if (ok) std::copy(loaded.data(), loaded.data() + crypto_secretbox_KEYBYTES, key);
  return ok;
}

// Even with `create` false this can change stored state: a key file found while the keyring has no
// entry is moved into the keyring. A malformed keyring entry is an error and does not fall back to
// the file, which could hold a different key.
bool SecretStore::ObtainKey(unsigned char* key, bool create, std::string& error) const {
  if (keeping_ == KeyKeeping::DesktopKeyring) {
    std::string text;
    std::string why;
    switch (desktop_keyring::Lookup(folder_, text, why)) {
      case desktop_keyring::Found::Key: {
        std::size_t length = 0;
        // Both tests are needed: 62 valid hex digits decode without error but give only 31 of the
        // 32 bytes.
        const bool ok = sodium_hex2bin(key, crypto_secretbox_KEYBYTES, text.data(), text.size(), nullptr, &length,
                                       nullptr) == 0 &&
                        length == crypto_secretbox_KEYBYTES;
        sodium_memzero(text.data(), text.size());
        if (!ok) error = "the key in the desktop keyring is malformed";
        return ok;
      }
      case desktop_keyring::Found::Nothing: {
        // A key file from before moves into the keyring; otherwise a new key is made there.
        std::error_code ec;
        const bool hadFile = std::filesystem::exists(folder_ / kKeyFile, ec);
        if (!hadFile && !create) {
          error = "no key is stored for the secret store";
          return false;
        }
        Key fresh;
        if (hadFile) {
          if (!LoadKey(folder_ / kKeyFile, fresh, error)) return false;
        } else {
          crypto_secretbox_keygen(fresh.data());
        }
        // Two digits for each byte and a terminating zero, so 65 characters for a 32-byte key.
        char hex[crypto_secretbox_KEYBYTES * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, fresh.data(), crypto_secretbox_KEYBYTES);
        const bool stored = desktop_keyring::Store(folder_, hex, why);
        sodium_memzero(hex, sizeof hex);
        if (stored) {
          std::copy(fresh.data(), fresh.data() + crypto_secretbox_KEYBYTES, key);
          // The file goes only after the keyring has accepted the key, so a failed move never
          // loses it.
          if (hadFile) std::filesystem::remove(folder_ / kKeyFile, ec);
          return true;
        }
        // The keyring refused the key. An existing key file is still in place and is used below; a
        // fresh key is dropped here, and KeyFromFile() makes its own.
        break;
      }
      case desktop_keyring::Found::Unavailable: break;
    }
    // Remembered per store object, so repeated calls on one store log this once.
    if (!saidFallback_) {
      saidFallback_ = true;
      Log::Info("The secret store keeps its key in a file beside the secrets: the desktop keyring is not available (" +
                why + ")");
    }
  }
  return KeyFromFile(key, create, error);
}

std::filesystem::path SecretStore::EntryPath(std::string_view name) const {
  return folder_ / kEntryFolder / std::string(name);
}

bool SecretStore::Set(std::string_view name, std::string_view value, std::string* error) {
  // A negative result is the failure; libsodium returns 1 when it was already initialised.
  if (sodium_init() < 0) return Fail(error, "the crypto library cannot start");
  if (!ValidName(name)) return Fail(error, "invalid secret name");
  std::error_code ec;
  std::filesystem::create_directories(folder_ / kEntryFolder, ec);
  if (ec) return Fail(error, "cannot create the secret store folder: " + ec.message());
  std::filesystem::permissions(folder_ / kEntryFolder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);

  Key key;
  std::string reason;
  if (!ObtainKey(key.data(), /*create=*/true, reason)) return Fail(error, reason);

  std::string plain = SealedText(name, value);
  std::string file(kMagic);
  std::size_t nonceAt = file.size();
  // For name "user" and value "abc" the sealed text is 4 + 1 + 3 = 8 bytes, so the file is 5
  // (magic) + 24 (nonce) + 16 (authentication tag) + 8 = 53.
  file.resize(nonceAt + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  // Taken after the resize, which may move the buffer.
  auto* nonce = reinterpret_cast<unsigned char*>(file.data() + nonceAt);
  // Each write needs a new nonce, since reusing one under the same key breaks the cipher's
  // secrecy. It is not secret and is stored in front of the sealed bytes.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, key.data());
  sodium_memzero(plain.data(), plain.size());
  if (!file_io::WriteFileAtomically(EntryPath(name), file, reason, /*ownerOnly=*/true)) return Fail(error, reason);
  return true;
}

std::optional<std::string> SecretStore::Get(std::string_view name, std::string* error) const {
  if (sodium_init() < 0) {
    Fail(error, "the crypto library cannot start");
    return std::nullopt;
  }
  if (!ValidName(name)) {
    Fail(error, "invalid secret name");
    return std::nullopt;
  }
  std::string reason;
  auto file = file_io::ReadWholeFile(EntryPath(name), reason);
  if (!file) {
    Fail(error, "no secret stored under this name");
    return std::nullopt;
  }
  constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // The minimum is 5 + 24 + 16 = 45 bytes; checking it first keeps the size subtractions below
  // from wrapping around.
  if (file->size() < kMagic.size() + kOverhead || std::string_view(*file).substr(0, kMagic.size()) != kMagic) {
    Fail(error, "the secret entry is not in the store's format");
    return std::nullopt;
  }
  Key key;
  // Reading never makes a key: a new one could not open an existing entry.
  if (!ObtainKey(key.data(), /*create=*/false, reason)) {
    Fail(error, reason);
    return std::nullopt;
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(file->data() + kMagic.size());
  const unsigned char* sealed = nonce + crypto_secretbox_NONCEBYTES;
  // Continuing the 53-byte example: 53 - 5 - 24 = 24 sealed bytes, of which 16 are the tag,
  // leaving 8 of plain text.
  std::size_t sealedSize = file->size() - kMagic.size() - crypto_secretbox_NONCEBYTES;
  std::string plain(sealedSize - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), sealed, sealedSize, nonce,
                                 key.data()) != 0) {
    Fail(error, "the secret entry is damaged or was sealed with another key");
    return std::nullopt;
  }
  std::string expectedPrefix(name);
  expectedPrefix.push_back('\0');
  // Decryption alone proves only that this store's key sealed the entry. The prefix also has to
  // match, so "user2" does not pass for "user": the zero byte falls where the '2' is.
  if (plain.compare(0, expectedPrefix.size(), expectedPrefix) != 0) {
    sodium_memzero(plain.data(), plain.size());
    Fail(error, "the secret entry belongs to another name");
    return std::nullopt;
  }
  std::string value = plain.substr(expectedPrefix.size());
  sodium_memzero(plain.data(), plain.size());
  return value;
}

// Looks only for the file; Get() can still fail if the entry is damaged or the key is missing.
bool SecretStore::Has(std::string_view name) const {
  std::error_code ec;
  return ValidName(name) && std::filesystem::is_regular_file(EntryPath(name), ec);
}

// False also when there was nothing to delete. The key stays, as other entries may need it.
bool SecretStore::Delete(std::string_view name) {
  std::error_code ec;
  return ValidName(name) && std::filesystem::remove(EntryPath(name), ec);
}

}  // namespace engine
