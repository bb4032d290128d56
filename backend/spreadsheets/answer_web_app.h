// Points the questionnaire answers' poster on the same object at the configured web app.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace KestrionCommons::GoogleSheets::SerializableObjects {
class SheetConfigData;
}

namespace KestrionCommons::GoogleSheets::Connection {

// The settings a poster needs for sending answers: the web app's address and the rows' access key.
std::shared_ptr<KestrionCommons::GoogleSheets::SerializableObjects::SheetConfigData> AnswerSettings(
    const std::string& webAppUrl, const std::string& apikey);

// The scene names the address; the poster reads it from its settings when it sends.
class AnswerWebApp : public engine::Component {
 public:
  std::string webAppUrl;
  std::string apikey;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace KestrionCommons::GoogleSheets::Connection
