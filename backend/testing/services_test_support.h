#pragma once

// Test support shared by the spreadsheet, answer-queue and upload tests: the local backend seeded
// from a folder the test writes, and the spreadsheet settings pointing at a server.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/spreadsheets/spreadsheet_config.h"
#include "localbackend/server.h"

namespace services_testing {

void WriteJson(const std::filesystem::path& file, const nlohmann::ordered_json& value);

// The local backend over `folder`/data, seeded with `sheets` (the seed form of sheets.json) when given.
std::unique_ptr<localbackend::Server> StartLocalBackend(const std::filesystem::path& folder,
                                                        const nlohmann::ordered_json& sheets = nullptr,
                                                        int refuseEveryNthRow = 0);

// Settings read through the settings file, as the app reads them.
std::shared_ptr<KestrionCommons::GoogleSheets::SerializableObjects::SheetConfigData> Settings(
    const std::filesystem::path& folder, const std::string& serviceRoot, const std::string& serviceApiKey,
    const std::string& sheetKey, const std::string& webAppUrl = "", const std::string& rowKey = "row-key");

}  // namespace services_testing
