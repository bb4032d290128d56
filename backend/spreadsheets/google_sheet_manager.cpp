/*
 * Builds request addresses under the spreadsheet service, runs each GET as a coroutine of the
 * component and searches the rows held in spreadSheet. Awake has to fill sheetBase before the
 * first request, because SheetUrl builds on it. GetFromGoogleSheet picks the address, and
 * GetRequest sends it and reports through one of two callbacks. Storing a reply in spreadSheet is
 * left to the success callback; the lookups only read that state and find nothing until it is
 * filled.
 */
#include "backend/spreadsheets/google_sheet_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/web/url_escape.h"
#include "engine/web/web_request.h"
#include "foundation/common.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::GoogleSheets::Model {

// Row 0 is the header, so fewer than two rows can hold no match. The comparison is exact, and
// among duplicate ids the topmost row wins.
std::optional<Row> SheetData::GetDataById(const std::string& id) const {
  if (!Values || Values->size() < 2) return std::nullopt;
  for (std::size_t i = 1; i < Values->size(); ++i) {
    const Row& row = (*Values)[i];
    // The empty check comes first because front() on an empty row is undefined.
    if (!row.empty() && row.front() == id) return row;
  }
  return std::nullopt;
}

}  // namespace KestrionCommons::GoogleSheets::Model

namespace KestrionCommons::GoogleSheets::Connection {
namespace {

// A sheet title as one path segment: a title with "/", "?", "#" or a space would otherwise name
// another resource or break the address.
std::string EscapeSegment(const std::string& text) { return engine::PercentEncode(text); }

}  // namespace

std::string GoogleSheetResponse::ToString() const {
  std::string text = std::to_string(responseCode) + " {";
  bool first = true;
  for (const auto& [name, value] : headers) {
    // Headers A=1 and B=2 with the body x give "0 {A: 1, B: 2} x".
    text += (first ? "" : ", ") + name + ": " + value;
    first = false;
  }
  return text + "} " + response;
}

std::string GoogleSheetManager::Lower(std::string text) {
  // Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
  // through untouched.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

void GoogleSheetManager::Awake() {
  // A base set beforehand is kept. A derived class that overrides Awake has to call this one.
  if (sheetBase.empty() && sheetConfigData) sheetBase = sheetConfigData->ServiceRoot() + "v4/spreadsheets/";
}

std::string GoogleSheetManager::SheetUrl() const {
  return sheetBase + (sheetConfigData ? sheetConfigData->SheetKey() : std::string()) + "/";
}

void GoogleSheetManager::GetFromGoogleSheet(std::string sheetName, OnResponse onSuccessResponse,
                                            OnText onFailureResponse, std::optional<Headers> extraHeaders) {
  // Key() is appended as it stands, so it must bring its own "?". With sheet key "book" and Key()
  // "?key=k", an empty name ends in "book/?key=k" and the name "a" in "book/values/a?key=k".
  std::string url = sheetName.empty() ? SheetUrl() + Key() : SheetUrl() + VALUES_REST + EscapeSegment(sheetName) + Key();
  StartRoutine(GetRequest(std::move(url), std::move(onSuccessResponse), std::move(onFailureResponse),
                          std::move(extraHeaders)));
}

// The parameters are taken by value because the coroutine still needs them after co_await, when
// the caller's arguments may be gone.
engine::Routine GoogleSheetManager::GetRequest(std::string url, OnResponse onSuccess, OnText onFailure,
                                               std::optional<Headers> extraHeaders) {
  auto request = engine::WebRequest::Get(std::move(url));
  request->SetRequestHeader("Content-Type", "application/json");
  if (extraHeaders) {
    for (const auto& [name, value] : *extraHeaders) request->SetRequestHeader(name, value);
  }
  request->SendWebRequest();
  co_await request;
  if (Utils::Common::Failed(*request)) {
    // The client's description names the status or the transport failure, never the address.
    engine::Log::Info("ERROR: " + request->error());
    // The text was logged just above, so a callback that logs it too produces a second line.
    if (onFailure) onFailure(request->error());
    co_return;
  }
  GoogleSheetResponse reply;
  for (const auto& [name, value] : request->GetResponseHeaders()) reply.headers.Set(name, value);
  reply.response = std::string(request->downloadHandler()->text());
  if (onSuccess) onSuccess(reply);
}

void GoogleSheetManager::PostDatabase(std::string url, std::string data, OnText onSuccess, OnText onFailure,
                                      std::optional<Headers>) {
  Utils::Extensions::SceneComponentExtensions::Post(*this, std::move(url), std::move(data), std::move(onSuccess),
                                                    std::move(onFailure));
}

std::shared_ptr<Model::Sheet> GoogleSheetManager::GetSheet(const std::string& sheetName) const {
  if (!spreadSheet || !spreadSheet->Sheets) return nullptr;
  for (const auto& sheet : *spreadSheet->Sheets) {
    // Only the stored title is lower-cased here, so callers must pass sheetName already in lower
    // case.
    if (sheet && sheet->Properties && Lower(sheet->Properties->Title.value_or("")) == sheetName) return sheet;
  }
  return nullptr;
}

std::optional<GoogleSheetManager::Row> GoogleSheetManager::GetRowData(const std::string& sheetName,
                                                                      const std::string& rowId) const {
  const auto sheet = GetSheet(sheetName);
  if (!sheet || !sheet->Values) return std::nullopt;
  return sheet->Values->GetDataById(rowId);
}

std::optional<GoogleSheetManager::Row> GoogleSheetManager::GetRowData(const std::string& rowId) const {
  if (!spreadSheet || !spreadSheet->Sheets) return std::nullopt;
  // Sheets are searched in their listed order, so an id present in two sheets yields the row of
  // the earlier one.
  for (const auto& sheet : *spreadSheet->Sheets) {
    if (!sheet || !sheet->Values) continue;
    if (auto row = sheet->Values->GetDataById(rowId)) return row;
  }
  return std::nullopt;
}

void GoogleSheetManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("sheetConfigData", sheetConfigData);
  visitor.Field("SheetDownloaded", SheetDownloaded);
}

}  // namespace KestrionCommons::GoogleSheets::Connection
