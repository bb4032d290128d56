#pragma once

#include <filesystem>
#include <string>

#include "engine/data/assets_kinds.h"
#include "engine/data/fields.h"

namespace KestrionCommons::GoogleSheets::SerializableObjects {

// Which spreadsheet the reader reads, the rows' access key and the answer web app, with the
// spreadsheet service's root address and API key. The values come from the asset's fields or,
// when `settingsFile` names one, from that JSON file (keys "sheetKey", "apiKey", "webAppUrl",
// "serviceRoot", "serviceApiKey"), read when the asset is loaded.
class SheetConfigData : public engine::SettingsAsset {
 public:
  const std::string& SheetKey() const { return sheetKey; }
  const std::string& ApiKey() const { return apikey; }
  const std::string& WebAppUrl() const { return webAppUrl; }
  // Ends in "/".
  const std::string& ServiceRoot() const { return serviceRoot; }
  const std::string& ServiceApiKey() const { return serviceApiKey; }

  std::string settingsFile;

  // Replaces every value from the file; on failure nothing changes and `error` says why.
  bool LoadSettings(const std::filesystem::path& file, std::string& error);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  std::string sheetKey;
  std::string apikey;
  std::string webAppUrl;
  std::string serviceRoot;
  std::string serviceApiKey;
};

}  // namespace KestrionCommons::GoogleSheets::SerializableObjects
