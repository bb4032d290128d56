#pragma once

// A seed folder, loaded into an empty data folder on first start:
//   project.json    {"apiKey": "..."}                       (optional)
//   database.json   the database tree; "${BASE_URL}" in texts becomes the server's base URL
//   accounts.json   [{"email": ..., "password": ..., "localId": ..., "admin": true}]  (admin: optional,
//                   the administrator may write the whole catalogue and read _admin/)
//   sheets.json     spreadsheets, see Spreadsheets::Merge
//   storage/<bucket>/<object name>   files stored as objects
// Every part is optional, so media made at setup time can sit in a folder of their own.

#include <filesystem>
#include <string>

#include "database.h"
#include "identity.h"
#include "sheets.h"
#include "storage.h"

namespace localbackend {

struct SeedTargets {
  Database& database;
  Identity& identity;
  Spreadsheets& sheets;
  Storage& storage;
};

// api_key is set when the seed names one.
bool ApplySeed(const std::filesystem::path& folder, const std::string& base_url, SeedTargets targets,
               std::string& api_key, std::string* error);

// Replaces "${BASE_URL}" in every text of value.
void SubstituteBaseUrl(nlohmann::json& value, const std::string& base_url);

}  // namespace localbackend
