/*
 * Collects a board's rows by following the links from its own row, and keeps the fourth cell of
 * each as an accepted answer.
 */
#include "vr/activities/game/vantel_question.h"

#include <stdexcept>
#include <utility>

#include "backend/spreadsheets/google_sheet_vantel.h"

namespace Vantel::Scenarios {

VantelQuestion::VantelQuestion(std::string sheet, std::string id,
                               KestrionCommons::GoogleSheets::Connection::GoogleSheetVantelVRManager& sheets)
    : sheetName(std::move(sheet)), questionId(std::move(id)) {
  auto own = sheets.GetQuestionsData(sheetName, questionId);
  if (!own) throw std::runtime_error("No row " + questionId + " in sheet " + sheetName);
  data = sheets.GetQuestionsDataRecurr({*own}, own);
  // Cut before the answers are read, so a row beyond the limit cannot make the question fail.
  if (data.size() > kMaxRows) data.resize(kMaxRows);
  for (const Row& row : data) {
    if (row.size() < 4) throw std::runtime_error("Row " + row.front() + " has no answer");
    corrects.push_back(row[3]);
  }
}

}  // namespace Vantel::Scenarios
