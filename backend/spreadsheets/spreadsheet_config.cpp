/*
 * Loads the spreadsheet settings of an asset, either from its own serialized fields or from a JSON
 * file named in settingsFile. OnEnable starts the file load, LoadSettings parses into a temporary
 * SettingsFile, checks it and only then copies the values over. A failed load is logged and leaves
 * the field values in force.
 */
#include "backend/spreadsheets/spreadsheet_config.h"

#include <optional>

#include "backend/json/schema.h"
#include "engine/services/file_io.h"
#include "engine/core/log.h"

namespace KestrionCommons::GoogleSheets::SerializableObjects {
namespace {

// Optional members let a key that is absent from the file be told from one that is present.
struct SettingsFile {
  std::optional<std::string> sheetKey;
  std::optional<std::string> apiKey;
  std::optional<std::string> webAppUrl;
  std::optional<std::string> serviceRoot;
  std::optional<std::string> serviceApiKey;

  template <class S>
  static void Describe(S& s) {
    s.Field("sheetKey", &SettingsFile::sheetKey);
    s.Field("apiKey", &SettingsFile::apiKey);
    s.Field("webAppUrl", &SettingsFile::webAppUrl);
    s.Field("serviceRoot", &SettingsFile::serviceRoot);
    s.Field("serviceApiKey", &SettingsFile::serviceApiKey);
  }
};

}  // namespace

bool SheetConfigData::LoadSettings(const std::filesystem::path& file, std::string& error) {
  auto text = engine::file_io::ReadWholeFile(file, error);
  if (!text) {
    error = file.string() + ": " + error;
    return false;
  }
  auto parsed = Firebase::Json::Deserialize<SettingsFile>(*text);
  if (parsed.failed() || !parsed.value) {
    error = file.string() + ": " + (parsed.failed() ? parsed.error : "empty settings");
    return false;
  }
  const SettingsFile& values = *parsed.value;
  // Checked before the first assignment below, so a refused file cannot leave a mix of old and new
  // values.
  for (const auto* required : {&values.sheetKey, &values.serviceRoot, &values.serviceApiKey}) {
    if (!required->has_value() || required->value().empty()) {
      error = file.string() + ": sheetKey, serviceRoot and serviceApiKey are needed";
      return false;
    }
  }
  sheetKey = *values.sheetKey;
  // An absent optional key clears the earlier value instead of keeping it.
  apikey = values.apiKey.value_or("");
  webAppUrl = values.webAppUrl.value_or("");
  serviceRoot = *values.serviceRoot;
  if (!serviceRoot.ends_with('/')) serviceRoot += '/';
  serviceApiKey = *values.serviceApiKey;
  return true;
}

void SheetConfigData::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("sheetKey", sheetKey);
  visitor.Field("apikey", apikey);
  visitor.Field("webAppUrl", webAppUrl);
  visitor.Field("serviceRoot", serviceRoot);
  visitor.Field("serviceApiKey", serviceApiKey);
  visitor.Field("settingsFile", settingsFile);
}

void SheetConfigData::OnEnable() {
  if (settingsFile.empty()) return;
  std::string error;
  if (!LoadSettings(settingsFile, error)) engine::Log::Error("Spreadsheet settings not loaded: " + error);
}

}  // namespace KestrionCommons::GoogleSheets::SerializableObjects
