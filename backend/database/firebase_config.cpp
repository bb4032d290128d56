/*
 * Fills the backend endpoints and the key, either from scene data through the field visitors or
 * from a JSON file. Awake starts the file path when `configFile` is set: LoadConfiguration reads
 * the text, parses it into optionals, checks them all and only then assigns the members. The
 * endpoint getters build their URLs from those members on each call, so they follow whatever was
 * set last.
 */
#include "backend/database/firebase_config.h"

#include "backend/json/schema.h"
#include "engine/data/fields.h"
#include "engine/services/file_io.h"
#include "engine/core/log.h"

namespace KestrionCommons::Firebase::Config {

void FirebaseConfig::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("identityServiceRoot", identityServiceRoot);
  visitor.Field("accountServiceRoot", accountServiceRoot);
  visitor.Field("tokenServiceRoot", tokenServiceRoot);
}

}  // namespace KestrionCommons::Firebase::Config

namespace {

namespace Json = KestrionCommons::Firebase::Json;

// Each member is optional, so a value can be absent after parsing; LoadConfiguration then treats
// absent and empty alike.
struct ConfigurationFile {
  std::optional<std::string> database;
  std::optional<std::string> storage;
  std::optional<std::string> bucket;
  std::optional<std::string> identity;
  std::optional<std::string> account;
  std::optional<std::string> token;
  std::optional<std::string> apiKey;

  template <class S>
  static void Describe(S& s) {
    s.Field("database", &ConfigurationFile::database);
    s.Field("storage", &ConfigurationFile::storage);
    s.Field("bucket", &ConfigurationFile::bucket);
    s.Field("identity", &ConfigurationFile::identity);
    s.Field("account", &ConfigurationFile::account);
    s.Field("token", &ConfigurationFile::token);
    s.Field("apiKey", &ConfigurationFile::apiKey);
  }
};

}  // namespace

bool OrvoVRFirebaseConfig::LoadConfiguration(const std::filesystem::path& file, std::string& error) {
  auto text = engine::file_io::ReadWholeFile(file, error);
  if (!text) {
    error = file.string() + ": " + error;
    return false;
  }
  auto parsed = Json::Deserialize<ConfigurationFile>(*text);
  // A parse can end without an error and without a value; it has no error text then, hence the
  // substitute.
  if (parsed.failed() || !parsed.value) {
    error = file.string() + ": " + (parsed.failed() ? parsed.error : "empty configuration");
    return false;
  }
  const ConfigurationFile& values = *parsed.value;
  // The check finishes before the first assignment below, so an incomplete file cannot mix new
  // values with old ones.
  for (const auto* required : {&values.database, &values.storage, &values.bucket, &values.identity, &values.account,
                               &values.token, &values.apiKey}) {
    if (!required->has_value() || required->value().empty()) {
      error = file.string() + ": every one of database, storage, bucket, identity, account, token and apiKey is needed";
      return false;
    }
  }
  DATABASE_ENDPOINT = *values.database;
  // No separator is added, so the storage root must end in "/": "S/" with bucket "b1" gives
  // "S/v0/b/b1/o/".
  DB_STORAGE_BASE = *values.storage + "v0/b/" + *values.bucket + "/o/";
  KEY = *values.apiKey;
  identityServiceRoot = *values.identity;
  accountServiceRoot = *values.account;
  tokenServiceRoot = *values.token;
  return true;
}

void OrvoVRFirebaseConfig::Fields(engine::FieldVisitor& visitor) {
  FirebaseConfig::Fields(visitor);
  visitor.Field("DATABASE_ENDPOINT", DATABASE_ENDPOINT);
  visitor.Field("DB_STORAGE_BASE", DB_STORAGE_BASE);
  visitor.Field("KEY", KEY);
  visitor.Field("configFile", configFile);
}

void OrvoVRFirebaseConfig::Awake() {
  if (configFile.empty()) return;
  std::string error;
  // A failed load is only logged; the component goes on with the values it already had.
  if (!LoadConfiguration(configFile, error)) engine::Log::Error("Backend configuration not loaded: " + error);
}
