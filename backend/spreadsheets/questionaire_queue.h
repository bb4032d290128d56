#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "backend/spreadsheets/google_sheet_commons.h"
#include "backend/json/schema.h"
#include "engine/services/app_paths.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"

namespace KestrionCommons::GoogleSheets::Connection {

// The queue of rows waiting for the web app. Rows are kept in a data file that survives restarts;
// every 5 s while the device is online each row not already under way is sent, and a row leaves
// the queue and the file only once the web app has accepted it.
template <class T, class S>
class DataSendGenericController : public engine::Component {
 public:
  using Row = std::shared_ptr<T>;

  static constexpr float kSendInterval = 5.0f;

  std::vector<Row> filesQueue;
  std::vector<Row> filesUploading;  // the rows whose send is under way, by identity
  engine::Ref<GoogleSheetCommonsManager<S>> sheetCommonsManager;

  virtual void LoadLocalSurveyAnswers() {
    const char* name = Utils::Constants::LOCAL_KEY_SURVEY_ANSWERS;
    if (!Utils::FileController::IsFileInCache(name)) return;
    std::string error;
    auto stored = Utils::FileController::ReadFromBinaryFile<nlohmann::json>(name, &error);
    std::optional<std::vector<T>> rows;
    if (stored) {
      auto parsed = Firebase::Json::FromStored<std::vector<T>>(*stored);
      if (parsed.failed()) error = parsed.error;
      rows = std::move(parsed.value);
    }
    if (!rows) {
      // The unreadable file is kept beside the new one, so its rows can still be recovered by hand.
      const auto folder = engine::AppPaths::persistentDataPath() / "files";
      std::error_code ignored;
      std::filesystem::rename(folder / name, folder / (std::string(name) + ".damaged"), ignored);
      filesQueue.clear();
      UpdateLocalSurveyAnswers();
      engine::Log::Error("Could not deserialize " + std::string(name) + ": " + error);
      return;
    }
    filesQueue.clear();
    for (auto& row : *rows) filesQueue.push_back(std::make_shared<T>(std::move(row)));
    engine::Log::Info(std::to_string(filesQueue.size()) + " FOUND");
  }

  // The whole queue, each row without its key.
  void UpdateLocalSurveyAnswers() {
    std::vector<T> rows;
    rows.reserve(filesQueue.size());
    for (const auto& row : filesQueue) {
      rows.push_back(*row);
      rows.back().key = std::string();
    }
    // The files folder is made by the file store; the queue may run before it or without it.
    std::error_code ignored;
    std::filesystem::create_directories(engine::AppPaths::persistentDataPath() / "files", ignored);
    std::string error;
    if (!Utils::FileController::WriteToBinaryFile(Utils::Constants::LOCAL_KEY_SURVEY_ANSWERS,
                                                  Firebase::Json::ToStored(rows), false, &error)) {
      engine::Log::Error("The answers could not be saved: " + error);
    }
  }

  engine::Routine SendRemainingFilesRoutine() {
    while (true) {
      co_await engine::Seconds(kSendInterval);
      auto* probe = Utils::InternetController::Instance();
      if (probe == nullptr || !probe->IsOnline() || filesQueue.empty()) continue;
      // A copy: a reply cannot arrive during this walk, but a listener may append while we send.
      const std::vector<Row> queued = filesQueue;
      for (const auto& row : queued) {
        if (!IsUploading(row)) UploadAnswer(row);
      }
    }
  }

  void UploadAnswer(Row data) {
    filesUploading.push_back(data);
    auto* poster = sheetCommonsManager.Get();
    if (poster == nullptr) return;
    const engine::Ref<DataSendGenericController> self(*this);
    poster->PostSurveyWebApp(
        data,
        [self, data](const std::string& reply) {
          auto* live = self.Get();
          if (live == nullptr) return;
          std::erase(live->filesUploading, data);
          std::erase(live->filesQueue, data);
          engine::Log::Info("Uploaded data to sheet!! " + reply);
          live->UpdateLocalSurveyAnswers();
        },
        [self, data](const std::string&) {
          if (auto* live = self.Get()) std::erase(live->filesUploading, data);
        });
  }

 protected:
  void Start() override {
    sheetCommonsManager = engine::Ref<GoogleSheetCommonsManager<S>>(S::Instance());
    LoadLocalSurveyAnswers();
    StartRoutine(SendRemainingFilesRoutine());
  }

 private:
  bool IsUploading(const Row& row) const {
    return std::find(filesUploading.begin(), filesUploading.end(), row) != filesUploading.end();
  }
};

}  // namespace KestrionCommons::GoogleSheets::Connection
