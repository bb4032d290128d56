#include "sheets.h"

#include <algorithm>

#include "atomic_file.h"
#include "http_util.h"

namespace localbackend {

namespace {

using Json = nlohmann::json;

std::string CellText(const Json& cell) {
  if (cell.is_string()) return cell.get<std::string>();
  if (cell.is_null()) return {};
  if (cell.is_boolean()) return cell.get<bool>() ? "TRUE" : "FALSE";
  return cell.dump();
}

// Rows as the service sends them: texts, trailing empty cells and trailing empty rows left out.
Json CleanRows(const Json& values) {
  Json rows = Json::array();
  if (!values.is_array()) return rows;
  for (const auto& row : values) {
    Json cells = Json::array();
    if (row.is_array()) {
      for (const auto& cell : row) cells.push_back(CellText(cell));
    }
    while (!cells.empty() && cells.back().get_ref<const std::string&>().empty()) cells.erase(cells.end() - 1);
    rows.push_back(std::move(cells));
  }
  while (!rows.empty() && rows.back().empty()) rows.erase(rows.end() - 1);
  return rows;
}

}  // namespace

std::string ColumnName(std::size_t column) {
  std::string name;
  while (column > 0) {
    const std::size_t digit = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  return name;
}

Spreadsheets::Spreadsheets(std::filesystem::path file) : file_(std::move(file)) {}

bool Spreadsheets::Load(std::string* error) {
  const auto text = ReadWholeFile(file_);
  std::lock_guard lock(mutex_);
  if (!text) {
    books_ = Json::object();
    return true;
  }
  Json books = Json::parse(*text, nullptr, false);
  if (!books.is_object()) {
    if (error) *error = "spreadsheet file " + file_.filename().string() + " is damaged";
    return false;
  }
  books_ = std::move(books);
  return true;
}

bool Spreadsheets::Merge(const Json& seed, std::string* error) {
  if (!seed.is_object()) {
    if (error) *error = "the seed's sheets.json is not an object of spreadsheets";
    return false;
  }
  std::lock_guard lock(mutex_);
  for (const auto& [id, book] : seed.items()) {
    const Json sheets = book.is_object() ? book.value("sheets", Json::array()) : Json();
    if (!sheets.is_array()) {
      if (error) *error = "the seed's spreadsheet " + id + " has no list of sheets";
      return false;
    }
    Json clean = {{"title", CellText(book.value("title", Json(id)))}, {"sheets", Json::array()}};
    for (const auto& sheet : sheets) {
      if (!sheet.is_object()) {
        if (error) *error = "the seed's spreadsheet " + id + " holds a sheet that is not an object";
        return false;
      }
      clean["sheets"].push_back(
          {{"title", CellText(sheet.value("title", Json("Sheet1")))}, {"values", CleanRows(sheet.value("values", Json()))}});
    }
    books_[id] = std::move(clean);
  }
  return WriteFileAtomically(file_, books_.dump(), error);
}

void Spreadsheets::HandleGet(const httplib::Request& req, const std::string& rest, httplib::Response& res) const {
  const std::size_t slash = rest.find('/');
  const std::string id = rest.substr(0, slash);
  const std::string after = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
  std::lock_guard lock(mutex_);
  const auto book = books_.find(id);
  if (id.empty() || book == books_.end()) {
    return ReplyGoogleError(res, 404, "Requested entity was not found.", "NOT_FOUND");
  }
  const Json& sheets = (*book)["sheets"];
  if (after.empty()) {
    Json described = Json::array();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const Json& rows = sheets[i]["values"];
      std::size_t columns = 0;
      for (const auto& row : rows) columns = std::max(columns, row.size());
      described.push_back({{"properties",
                            {{"sheetId", i},
                             {"title", sheets[i]["title"]},
                             {"index", i},
                             {"sheetType", "GRID"},
                             {"gridProperties", {{"rowCount", std::max<std::size_t>(rows.size(), 1)},
                                                 {"columnCount", std::max<std::size_t>(columns, 1)}}}}}});
    }
    return ReplyJson(res, 200,
                     {{"spreadsheetId", id},
                      {"properties", {{"title", (*book)["title"]}, {"locale", "en_US"}}},
                      {"sheets", described},
                      {"spreadsheetUrl", "http://" + req.get_header_value("Host") + "/v4/spreadsheets/" + id}});
  }
  if (!StartsWith(after, "values/") || after.size() == 7) {
    return ReplyGoogleError(res, 404, "Requested entity was not found.", "NOT_FOUND");
  }
  const std::string range = after.substr(7);
  if (range.find('!') != std::string::npos) {
    return ReplyGoogleError(res, 400, "Unable to parse range: " + range + " (only whole sheets are served here)",
                            "INVALID_ARGUMENT");
  }
  const std::string wanted = AsciiLower(range);
  for (const auto& sheet : sheets) {
    if (AsciiLower(sheet["title"].get<std::string>()) != wanted) continue;
    const Json& rows = sheet["values"];
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    const std::string title = sheet["title"].get<std::string>();
    const bool plain = std::all_of(title.begin(), title.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    Json reply = {{"range", (plain ? title : "'" + title + "'") + "!A1:" + ColumnName(std::max<std::size_t>(columns, 1)) +
                                std::to_string(std::max<std::size_t>(rows.size(), 1))},
                  {"majorDimension", "ROWS"}};
    if (!rows.empty()) reply["values"] = rows;
    return ReplyJson(res, 200, reply);
  }
  ReplyGoogleError(res, 400, "Unable to parse range: " + range, "INVALID_ARGUMENT");
}

}  // namespace localbackend
