#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/model/model.h"

namespace KestrionCommons::Firebase::Model {

// One activity-log entry. Its base id is empty when stored; the reader sets it to the entry's key.
struct Activity : Model {
  std::optional<std::string> userId;
  std::optional<std::string> email;
  DateTime timeStamp;  // UTC
  std::optional<std::string> activity;
  std::optional<std::string> platform;
  std::optional<std::string> appName;
  int32_t progress = 0;

  Activity() = default;
  Activity(std::string userId, std::string email, DateTime timeStamp, std::string platform, std::string activity,
           std::string appName, int32_t progress)
      : userId(std::move(userId)),
        email(std::move(email)),
        timeStamp(timeStamp),
        activity(std::move(activity)),
        platform(std::move(platform)),
        appName(std::move(appName)),
        progress(progress) {}

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("userId", &Activity::userId);
    s.Field("email", &Activity::email);
    s.Field("timeStamp", &Activity::timeStamp);
    s.Field("activity", &Activity::activity);
    s.Field("platform", &Activity::platform);
    s.Field("appName", &Activity::appName);
    s.Field("progress", &Activity::progress);
  }
};

// The key the database gave a newly posted activity entry.
struct ActivityResponse {
  std::optional<std::string> ActivityID;

  template <class S>
  static void Describe(S& s) {
    s.Field("name", &ActivityResponse::ActivityID);
  }
};

}  // namespace KestrionCommons::Firebase::Model
