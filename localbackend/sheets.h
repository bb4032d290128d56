#pragma once

// The spreadsheet service's reads: a spreadsheet's description and one sheet's values, with
// sheets matched by title without regard to letter case and every cell as text.

#include <filesystem>
#include <mutex>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace localbackend {

class Spreadsheets {
 public:
  explicit Spreadsheets(std::filesystem::path file);

  bool Load(std::string* error);
  // Seed form: {"<spreadsheet id>": {"title": ..., "sheets": [{"title": ..., "values": [[...], ...]}]}}.
  bool Merge(const nlohmann::json& seed, std::string* error);

  // rest: the decoded path after "/v4/spreadsheets/".
  void HandleGet(const httplib::Request& req, const std::string& rest, httplib::Response& res) const;

 private:
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  nlohmann::json books_ = nlohmann::json::object();
};

// "A", ..., "Z", "AA", ... for a 1-based column number.
std::string ColumnName(std::size_t column);

}  // namespace localbackend
