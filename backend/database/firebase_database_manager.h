#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/database/firebase_response.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/web/web_request.h"

namespace KestrionCommons::Firebase::Database {

// The request layer of the realtime database and storage: every request is a routine of this
// component that answers through exactly one of its two callbacks. Callbacks are always given.
class FirebaseDatabaseManager : public engine::Component {
 public:
  static constexpr int32_t HTTP_PRE_CONDITION_FAILED = 412;
  static inline std::string DATABASE;
  static inline std::string DB_STORAGE_BASE;

  virtual void GetFromStorage(std::string jsonSector, OnResponse onSuccess, OnText onFailure,
                              std::optional<HeaderMap> extraHeaders = std::nullopt);
  virtual void GetFromDatabase(std::string jsonSector, OnResponse onSuccess, OnText onFailure,
                               std::optional<HeaderMap> extraHeaders = std::nullopt, std::string idToken = "");
  virtual void WriteToDatabase(std::string jsonSector, std::string data, std::string method, OnResponse onSuccess,
                               OnResponse onFailure, std::optional<HeaderMap> extraHeaders = std::nullopt,
                               std::string idToken = "");
  // The write routine for a full URL, not started.
  virtual engine::Routine PostDatabase(std::string url, std::string data, std::string method, OnResponse onSuccess,
                                       OnResponse onFailure, std::optional<HeaderMap> extraHeaders, std::string idToken);

  std::shared_ptr<engine::WebRequest> PrepareRequest(const std::string& url, const std::optional<HeaderMap>& extraHeaders);
  engine::Routine GetDatabaseRoutine(std::string url, OnResponse onSuccess, OnText onFailure,
                                     std::optional<HeaderMap> extraHeaders);
};

}  // namespace KestrionCommons::Firebase::Database
