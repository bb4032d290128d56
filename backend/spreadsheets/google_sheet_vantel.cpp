/*
 * Loads a whole spreadsheet in two stages, then answers row lookups from memory. Start requests
 * the description, OnSpreadsheet stores it and requests the sheets' values, and OnSheetValues
 * fills in one sheet per reply. SheetDownloaded fires when the count of filled sheets reaches the
 * size of the sheet list; lookups made earlier see only what has arrived.
 */
#include "backend/spreadsheets/google_sheet_vantel.h"

#include <set>
#include <utility>

#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::GoogleSheets::Connection {

void GoogleSheetVantelVRManager::Awake() {
  // A rejected newcomer returns before any setup, leaving its base address and key as they were.
  if (!Utils::RegisterOrDestroyNewcomer(*this, instance, "Error: Attempt to create another instance of ")) return;
  GoogleSheetManager::Awake();
  // The "?" is stored with the key because GetFromGoogleSheet appends Key() directly to the path.
  if (key.empty() && sheetConfigData) key = "?key=" + sheetConfigData->ServiceApiKey();
}

void GoogleSheetVantelVRManager::Start() {
  GetFromGoogleSheet(
      "", [this](const GoogleSheetResponse& reply) { OnSpreadsheet(reply); },
      [](const std::string& failure) { engine::Log::Info(failure); });
}

void GoogleSheetVantelVRManager::OnSpreadsheet(const GoogleSheetResponse& reply) {
  auto parsed = Firebase::Json::Deserialize<std::shared_ptr<Model::SpreadSheet>>(reply.response);
  if (parsed.failed() || !parsed.value || !*parsed.value) {
    engine::Log::Error("The spreadsheet could not be read: " + (parsed.failed() ? parsed.error : "empty reply"));
    return;
  }
  spreadSheet = *parsed.value;
  downloadedSheets_ = 0;
  const auto book = spreadSheet;
  if (!book->Sheets) return;
  for (const auto& sheet : *book->Sheets) {
    if (!sheet) continue;
    const std::string title = sheet->Properties ? sheet->Properties->Title.value_or("") : std::string();
    // The lambda's shared pointers keep book and sheet alive until the reply. An empty failure
    // callback is enough, as GetRequest logs the failure; that sheet is then never counted.
    GetFromGoogleSheet(
        Lower(title), [this, book, sheet](const GoogleSheetResponse& values) { OnSheetValues(book, sheet, values); },
        {});
  }
}

void GoogleSheetVantelVRManager::OnSheetValues(const std::shared_ptr<Model::SpreadSheet>& book,
                                               const std::shared_ptr<Model::Sheet>& sheet,
                                               const GoogleSheetResponse& reply) {
  // A reply for a book that has since been replaced must not touch the new book's count.
  if (book != spreadSheet || reply.response.empty()) return;
  auto parsed = Firebase::Json::Deserialize<Model::SheetData>(reply.response);
  if (parsed.failed() || !parsed.value) {
    engine::Log::Error("A sheet could not be read: " + (parsed.failed() ? parsed.error : "empty reply"));
    return;
  }
  sheet->Values = std::move(*parsed.value);
  ++downloadedSheets_;
  if (downloadedSheets_ == book->Sheets->size()) SheetDownloaded.Invoke(book);
}

std::optional<GoogleSheetVantelVRManager::Row> GoogleSheetVantelVRManager::GetQuestionsData(
    const std::string& questionId) const {
  // Only the wanted id is lower-cased, so a first cell must itself be lower case to be found.
  return GetRowData(Lower(questionId));
}

std::optional<GoogleSheetVantelVRManager::Row> GoogleSheetVantelVRManager::GetQuestionsData(
    const std::string& sheetName, const std::string& questionId) const {
  return GetRowData(Lower(sheetName), Lower(questionId));
}

std::vector<GoogleSheetVantelVRManager::Row> GoogleSheetVantelVRManager::GetQuestionsDataRecurr(
    std::vector<Row> total, std::optional<Row> lastData) {
  // Rows are found by their first cell, so a first cell seen again is a row walked before.
  std::set<std::string> walked;
  // Seeding with the start row ends a loop that returns to it: loop1 to loop2 to loop1 adds only
  // loop2.
  if (lastData && !lastData->empty()) walked.insert(lastData->front());
  while (lastData && lastData->size() >= 2) {
    const std::string& link = (*lastData)[1];
    if (link.empty() || link == "Null") break;
    auto next = GetQuestionsData(link);
    // front() is valid here because GetDataById returns no empty rows.
    if (!next || !walked.insert(next->front()).second) break;
    total.push_back(*next);
    lastData = std::move(next);
  }
  return total;
}

}  // namespace KestrionCommons::GoogleSheets::Connection
