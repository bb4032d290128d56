#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/json/schema.h"

namespace KestrionCommons::GoogleSheets::Model {

// A sheet row: its cell texts as the service sends them (trailing empty cells left out).
using Row = std::vector<std::string>;

struct SheetData {
  std::optional<std::string> Range;
  std::optional<std::string> MajorDimension;
  std::optional<std::vector<Row>> Values;
  int32_t MaxIndexes = 0;

  // The first row after the header row whose first cell is `id` exactly; nothing when none is.
  std::optional<Row> GetDataById(const std::string& id) const;

  template <class S>
  static void Describe(S& s) {
    s.Field("range", &SheetData::Range);
    s.Field("majorDimension", &SheetData::MajorDimension);
    s.Field("values", &SheetData::Values);
  }
};

struct SheetProperties {
  int32_t SheetId = 0;
  std::optional<std::string> Title;
  int32_t Index = 0;

  template <class S>
  static void Describe(S& s) {
    s.Field("sheetId", &SheetProperties::SheetId);
    s.Field("title", &SheetProperties::Title);
    s.Field("index", &SheetProperties::Index);
  }
};

struct Sheet {
  std::optional<SheetProperties> Properties;
  std::optional<SheetData> Values;  // filled from the sheet's own values reply

  template <class S>
  static void Describe(S& s) {
    s.Field("properties", &Sheet::Properties);
    s.Field("Values", &Sheet::Values);
  }
};

struct SpreadSheetProperties {
  std::optional<std::string> Title;

  template <class S>
  static void Describe(S& s) {
    s.Field("title", &SpreadSheetProperties::Title);
  }
};

struct SpreadSheet {
  std::optional<std::string> SpreadsheetId;
  std::optional<SpreadSheetProperties> Properties;
  std::optional<std::vector<std::shared_ptr<Sheet>>> Sheets;

  template <class S>
  static void Describe(S& s) {
    s.Field("spreadsheetId", &SpreadSheet::SpreadsheetId);
    s.Field("properties", &SpreadSheet::Properties);
    s.Field("sheets", &SpreadSheet::Sheets);
  }
};

}  // namespace KestrionCommons::GoogleSheets::Model
