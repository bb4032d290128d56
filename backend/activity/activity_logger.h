#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/model/activity.h"
#include "engine/core/component.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Firebase::Database {

// Builds activity-log entries, writes them and reads them back by key. Single instance.
class FirebaseActivityLogger : public engine::Component {
 public:
  static inline engine::Ref<FirebaseActivityLogger> instance;
  static FirebaseActivityLogger* Instance() { return instance.Get(); }

  // After an entry was written (the entry as built) and after one was read.
  CustomEvent<std::shared_ptr<Model::Activity>> ActivityLogged;

  // The time stamp of new entries (UTC); tests give a fixed one.
  std::function<Json::DateTime()> utcClock = Json::UtcNow;

  void AddNewEntry(std::string userId, std::string email, std::string activityName, int32_t progress,
                   FirebaseDatabaseOrvovr::OnActivityReply onSuccess, OnText onError, std::string idToken);
  // The entry under `id`, its base id set to that key.
  void GetActivityById(std::string id, FirebaseDatabaseOrvovr::OnActivity onSuccess, OnText onError,
                       std::string idToken);

 protected:
  void Awake() override;
};

}  // namespace KestrionCommons::Firebase::Database
