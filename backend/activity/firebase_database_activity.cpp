// The activity-log requests of the backend client.
#include <utility>

#include "backend/database/firebase_database_orvovr.h"

namespace KestrionCommons::Firebase::Database {

// Sends activity entries to the database and reads them back by key, turning each raw reply into a
// typed object or an error text. Both requests hand a pair of handlers to the client's general
// write and read calls; a reply that cannot be parsed goes to the failure callback although the
// request itself succeeded.
void FirebaseDatabaseOrvovr::WriteActivity(std::string data, OnActivityReply onSuccess, OnText onFailure,
                                           std::string idToken) {
  auto deliver = [onSuccess, onFailure](const FirebaseResponse& reply) {
    auto parsed = Deserialize<Model::ActivityResponse>(reply.response);
    if (parsed.failed()) {
      if (onFailure) onFailure("The reply to an activity write could not be read: " + parsed.error);
      return;
    }
    if (parsed.value && onSuccess) onSuccess(*parsed.value);
  };
  auto fail = [onFailure](const FirebaseResponse& reply) {
    if (onFailure) onFailure(reply.response);
  };
  // The Firebase Realtime Database files a POST under a new key, so sending the same entry twice
  // stores it twice.
  WriteToDatabase(ORVOVR_CONTENT_DB + ACTIVITIES_SECTOR + JSON_END, std::move(data), "POST", std::move(deliver),
                  std::move(fail), std::nullopt, std::move(idToken));
}

void FirebaseDatabaseOrvovr::GetActivityById(std::string activityId, OnActivity onSuccess, OnText onFailure,
                                             std::string idToken) {
  // Captures `this` to raise ActivityReceived, so the client must still exist when the reply
  // comes; the write handlers have no such need.
  auto deliver = [this, onSuccess, onFailure](const FirebaseResponse& reply) {
    auto parsed = Deserialize<std::shared_ptr<Model::Activity>>(reply.response);
    if (parsed.failed()) {
      if (onFailure) onFailure("The activity entry could not be read: " + parsed.error);
      return;
    }
    // The database answers null for a key it does not hold; the caller decides whether to go on.
    if (!parsed.value || !*parsed.value) {
      if (onFailure) onFailure(ACTIVITY_NOT_FOUND);
      return;
    }
    std::shared_ptr<Model::Activity> entry = *parsed.value;
    if (onSuccess) onSuccess(entry);
    // Raised after the caller's callback with the same object, so listeners see what that callback
    // changed in the entry.
    ActivityReceived.Invoke(entry);
  };
  auto fail = [onFailure](const std::string& error) {
    if (onFailure) onFailure(error);
  };
  GetFromDatabase(ORVOVR_CONTENT_DB + ACTIVITIES_SECTOR + activityId + "/" + JSON_END, std::move(deliver),
                  std::move(fail), std::nullopt, std::move(idToken));
}

}  // namespace KestrionCommons::Firebase::Database
