/*
 * Writes seed and settings JSON under a folder the caller owns, then turns those files into a
 * running local backend or a loaded settings object. Both go through WriteJson, so the server and
 * the settings loader read real files from disk. The folder passed in is all they share, and it
 * must outlast the server that keeps its data there.
 */
#include "backend/testing/services_test_support.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "localbackend/testing/test_backend.h"

namespace services_testing {

void WriteJson(const std::filesystem::path& file, const nlohmann::ordered_json& value) {
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // caller reads it back.
  std::ofstream(file) << value.dump(2);
}

std::unique_ptr<localbackend::Server> StartLocalBackend(const std::filesystem::path& folder,
                                                        const nlohmann::ordered_json& sheets, int refuseEveryNthRow) {
  auto options = localbackend::testing::TestOptions(folder / "data");
  options.refuse_every_nth_row = refuseEveryNthRow;
  // Null sheets, the default, add no seed folder; the seed lies beside "data", not inside it.
  if (!sheets.is_null()) {
    WriteJson(folder / "seed" / "sheets.json", sheets);
    options.seed_dirs.push_back(folder / "seed");
  }
  return localbackend::testing::StartTestBackend(std::move(options));
}

std::shared_ptr<KestrionCommons::GoogleSheets::SerializableObjects::SheetConfigData> Settings(
    const std::filesystem::path& folder, const std::string& serviceRoot, const std::string& serviceApiKey,
    const std::string& sheetKey, const std::string& webAppUrl, const std::string& rowKey) {
  const auto file = folder / "spreadsheet_settings.json";
  WriteJson(file, {{"sheetKey", sheetKey},
                   {"apiKey", rowKey},
                   {"webAppUrl", webAppUrl},
                   {"serviceRoot", serviceRoot},
                   {"serviceApiKey", serviceApiKey}});
  auto settings = std::make_shared<KestrionCommons::GoogleSheets::SerializableObjects::SheetConfigData>();
  std::string error;
  // A failed load throws the loader's own message, so no test goes on with half-filled settings.
  if (!settings->LoadSettings(file, error)) throw std::runtime_error(error);
  return settings;
}

}  // namespace services_testing
