/*
 * Keeps one text key per folder in the desktop's Secret Service through libsecret's blocking
 * calls. Lookup and Store turn the folder into the same normalized absolute path and use it as the
 * item's only attribute, so a key stored for a folder is found again under that path.
 */
#include "engine/services/desktop_keyring.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace engine::desktop_keyring {
namespace {

// One item per store folder, told apart by the folder's path.
const SecretSchema* Schema() {
  // Static because callers get a pointer to it. The entry with a null name ends the attribute
  // list.
  static const SecretSchema schema = {
      "org.orvovr.SecretStoreKey",
      SECRET_SCHEMA_NONE,
      {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Takes ownership of the error and frees it, so the caller must not use it afterwards; null is
// accepted.
std::string Take(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

}  // namespace

bool SessionOffersOne() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address != nullptr && *address != '\0';
}

Found Lookup(const std::filesystem::path& folder, std::string& key, std::string& error) {
  if (!SessionOffersOne()) {
    error = "no session bus";
    return Found::Unavailable;
  }
  // "keys" and "./keys" give the same item from the same working directory. Symbolic links are not
  // resolved. Store must build the path in the same way.
  const std::string path = std::filesystem::absolute(folder).lexically_normal().string();
  GError* failure = nullptr;
  gchar* found = secret_password_lookup_sync(Schema(), nullptr, &failure, "folder", path.c_str(), nullptr);
  // A null result can mean a failure or no such item, so the error is tested first to tell them
  // apart.
  if (failure) {
    error = Take(failure);
    return Found::Unavailable;
  }
  if (!found) return Found::Nothing;
  key = found;
  secret_password_free(found);
  return Found::Key;
}

bool Store(const std::filesystem::path& folder, std::string_view key, std::string& error) {
  const std::string path = std::filesystem::absolute(folder).lexically_normal().string();
  // libsecret takes a null-terminated string, which a string_view does not promise.
  const std::string text(key);
  GError* failure = nullptr;
  const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "OrvoVR secret store key",
                                                     text.c_str(), nullptr, &failure, "folder", path.c_str(), nullptr);
  if (failure || !stored) {
    error = Take(failure);
    return false;
  }
  return true;
}

}  // namespace engine::desktop_keyring
