#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/spreadsheets/google_sheet_manager.h"

namespace KestrionCommons::GoogleSheets::Connection {

// The scenario question sheets: the whole spreadsheet is read once when the scene starts, announced
// when every sheet's values are in, and rows are followed along their link column. Single instance.
class GoogleSheetVantelVRManager : public GoogleSheetManager {
 public:
  static inline engine::Ref<GoogleSheetVantelVRManager> instance;
  static GoogleSheetVantelVRManager* Instance() { return instance.Get(); }

  // "?key=" and the service's API key; set at creation when empty.
  std::string key;

  std::string Key() override { return key; }

  std::optional<Row> GetQuestionsData(const std::string& questionId) const;
  std::optional<Row> GetQuestionsData(const std::string& sheetName, const std::string& questionId) const;
  // Appends the rows the chain from `lastData` leads to; a row met a second time ends the chain.
  virtual std::vector<Row> GetQuestionsDataRecurr(std::vector<Row> total, std::optional<Row> lastData);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnSpreadsheet(const GoogleSheetResponse& reply);
  void OnSheetValues(const std::shared_ptr<Model::SpreadSheet>& book, const std::shared_ptr<Model::Sheet>& sheet,
                     const GoogleSheetResponse& reply);

  std::size_t downloadedSheets_ = 0;
};

}  // namespace KestrionCommons::GoogleSheets::Connection
