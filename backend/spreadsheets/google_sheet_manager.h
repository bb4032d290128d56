#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/json/ordered_map.h"
#include "backend/spreadsheets/spreadsheet_config.h"
#include "backend/spreadsheets/spreadsheet_model.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::GoogleSheets::Connection {

using Headers = Firebase::Json::OrderedMap<std::string>;

struct GoogleSheetResponse {
  int64_t responseCode = 0;  // never filled
  Headers headers;
  std::string response;

  std::string ToString() const;
};

class OnSheetDownloaded : public CustomEvent<std::shared_ptr<Model::SpreadSheet>> {};

// Reads a spreadsheet's description and its sheets' values over the spreadsheet service's REST
// interface, keeps them and looks rows up by their first cell.
class GoogleSheetManager : public engine::Component {
 public:
  using Row = Model::Row;
  using OnResponse = std::function<void(const GoogleSheetResponse&)>;
  using OnText = std::function<void(const std::string&)>;

  static inline const std::string VALUES_REST = "values/";

  std::shared_ptr<SerializableObjects::SheetConfigData> sheetConfigData;
  // The service root of the settings followed by "v4/spreadsheets/"; set at creation when empty.
  std::string sheetBase;
  OnSheetDownloaded SheetDownloaded;
  std::shared_ptr<Model::SpreadSheet> spreadSheet;

  // Appended to every request URL.
  virtual std::string Key() = 0;
  // The description (empty name) or one sheet's values, as a routine of this component; one attempt.
  virtual void GetFromGoogleSheet(std::string sheetName, OnResponse onSuccessResponse, OnText onFailureResponse,
                                  std::optional<Headers> extraHeaders = std::nullopt);
  virtual void PostDatabase(std::string url, std::string data, OnText onSuccess, OnText onFailure,
                            std::optional<Headers> extraHeaders = std::nullopt);

  std::shared_ptr<Model::Sheet> GetSheet(const std::string& sheetName) const;
  std::optional<Row> GetRowData(const std::string& sheetName, const std::string& rowId) const;
  std::optional<Row> GetRowData(const std::string& rowId) const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override {}

  static std::string Lower(std::string text);

 private:
  std::string SheetUrl() const;
  engine::Routine GetRequest(std::string url, OnResponse onSuccess, OnText onFailure, std::optional<Headers> extraHeaders);
};

}  // namespace KestrionCommons::GoogleSheets::Connection
