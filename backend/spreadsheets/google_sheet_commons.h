#pragma once

#include <memory>
#include <string>
#include <utility>

#include "backend/spreadsheets/google_sheet_manager.h"
#include "backend/spreadsheets/question_data_upload.h"
#include "backend/spreadsheets/services_local_time.h"
#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::GoogleSheets::Connection {

// Sends one row to the answer web app: POST of the row's JSON, one attempt.
void PostRow(engine::Component& owner, const std::string& webAppUrl, const Model::BaseRowInsert& row,
             GoogleSheetManager::OnText onSuccess, GoogleSheetManager::OnText onFailure);

// The poster of one product: a single instance per concrete type T; the settings asset gives the
// web app's address and the rows' access key.
template <class T>
class GoogleSheetCommonsManager : public GoogleSheetManager {
 public:
  static inline engine::Ref<T> instance;
  static T* Instance() { return instance.Get(); }

  // The time each send is stamped with.
  Services::LocalClock localClock = Services::SystemLocalNow;

  std::string Key() override { return sheetConfigData ? sheetConfigData->ApiKey() : std::string(); }

  // Stamps `data` with the time (whole seconds) and the key, then posts it; exactly one callback
  // follows, with the web app's reply text.
  void PostSurveyWebApp(const std::shared_ptr<Model::BaseRowInsert>& data, OnText onSuccess, OnText onFailure) {
    if (!data) return;
    Services::LocalDateTime now = localClock();
    now.ticks -= now.SubsecondTicks();
    data->Timestamp = now;
    data->key = Key();
    PostRow(*this, SheetWebAppUrl(), *data, std::move(onSuccess), std::move(onFailure));
  }

 protected:
  void Awake() override {
    if (!Utils::Extensions::SceneComponentExtensions::Singleton(static_cast<T&>(*this), instance, true)) {
      engine::Log::Info("Error: another instance of " + ToString() + " " + instance->ToString());
      return;
    }
    GoogleSheetManager::Awake();
  }

 private:
  std::string SheetWebAppUrl() const { return sheetConfigData ? sheetConfigData->WebAppUrl() : std::string(); }
};

// This product's poster.
class GoogleSheetOrvoVRManager : public GoogleSheetCommonsManager<GoogleSheetOrvoVRManager> {};

}  // namespace KestrionCommons::GoogleSheets::Connection
