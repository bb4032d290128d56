// One question board's rows from the scenario spreadsheet: its own row, then the rows its chain links to.
#pragma once

#include <string>
#include <vector>

#include "backend/spreadsheets/spreadsheet_model.h"

namespace KestrionCommons::GoogleSheets::Connection {
class GoogleSheetVantelVRManager;
}

namespace Vantel::Scenarios {

class VantelQuestion {
 public:
  using Row = KestrionCommons::GoogleSheets::Model::Row;

  // A board shows one page per row; a chain that links on and on stops here.
  static constexpr std::size_t kMaxRows = 15;

  std::string sheetName;
  std::string questionId;
  std::vector<Row> data;
  std::vector<std::string> corrects;

  // Reads the rows from the downloaded sheets. Throws std::runtime_error when the board's own row is
  // missing or a row taken has fewer than four cells.
  VantelQuestion(std::string sheet, std::string id,
                 KestrionCommons::GoogleSheets::Connection::GoogleSheetVantelVRManager& sheets);

  const std::string& SheetName() const { return sheetName; }
  const std::string& QuestionId() const { return questionId; }
  const std::vector<Row>& Data() const { return data; }
  const std::vector<std::string>& Corrects() const { return corrects; }
};

}  // namespace Vantel::Scenarios
