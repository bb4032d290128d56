/*
 * Turns the address and key set in the scene into the settings of the answer poster on the same
 * scene object. Awake finds the poster, checks the address and then has AnswerSettings build the
 * object.
 */
#include "backend/spreadsheets/answer_web_app.h"

#include <nlohmann/json.hpp>

#include "backend/spreadsheets/google_sheet_commons.h"
#include "backend/spreadsheets/spreadsheet_config.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields_json.h"

namespace KestrionCommons::GoogleSheets::Connection {

using KestrionCommons::GoogleSheets::SerializableObjects::SheetConfigData;

std::shared_ptr<SheetConfigData> AnswerSettings(const std::string& webAppUrl, const std::string& apikey) {
  auto settings = std::make_shared<SheetConfigData>();
  // The values pass through the settings' own Fields method, so these names must match the ones it
  // visits.
  const nlohmann::json values = {{"webAppUrl", webAppUrl}, {"apikey", apikey}};
  const engine::JsonFieldReader::Context context;
  engine::JsonFieldReader reader(values, context, "answer settings");
  settings->Fields(reader);
  // Asked after the visit, since errors are gathered while the fields are read; null tells the
  // caller that the settings were refused.
  if (!reader.Finish()) {
    engine::Log::Error("The answer settings are not valid: " + reader.error());
    return nullptr;
  }
  return settings;
}

void AnswerWebApp::Awake() {
  auto* poster = GetComponent<GoogleSheetOrvoVRManager>();
  if (poster == nullptr) {
    engine::Log::Error("AnswerWebApp: no answer poster on " + sceneObject().name());
    return;
  }
  if (webAppUrl.empty()) {
    engine::Log::Error("AnswerWebApp: no web app address; answers stay queued on this device");
    return;
  }
  poster->sheetConfigData = AnswerSettings(webAppUrl, apikey);
}

void AnswerWebApp::Fields(engine::FieldVisitor& v) {
  v.Field("webAppUrl", webAppUrl);
  v.Field("apikey", apikey);
}

}  // namespace KestrionCommons::GoogleSheets::Connection
