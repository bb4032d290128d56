/*
 * Hands a row's JSON to the shared scene-component POST helper and passes the reply text on to the
 * caller.
 */
#include "backend/spreadsheets/google_sheet_commons.h"

namespace KestrionCommons::GoogleSheets::Connection {

void PostRow(engine::Component& owner, const std::string& webAppUrl, const Model::BaseRowInsert& row,
             GoogleSheetManager::OnText onSuccess, GoogleSheetManager::OnText onFailure) {
  // The wrapping lambdas let either callback be empty, since calling an empty std::function
  // throws.
  Utils::Extensions::SceneComponentExtensions::Post(
      owner, webAppUrl, row.ToJson(), [onSuccess](const std::string& reply) { if (onSuccess) onSuccess(reply); },
      [onFailure](const std::string& reply) { if (onFailure) onFailure(reply); });
}

}  // namespace KestrionCommons::GoogleSheets::Connection
