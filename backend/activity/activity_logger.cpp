/*
 * Builds activity entries and passes them to the backend client, then tells the caller and the
 * listeners of ActivityLogged how it went. Writing and reading follow the same path: look up the
 * client, report an error at once if there is none, otherwise send and wait for the callbacks. The
 * callbacks hold a Ref to the logger, which they test before raising the event, so a reply that
 * comes after the logger is gone still reaches the caller.
 */
#include "backend/activity/activity_logger.h"

#include <utility>

#include "backend/activity/platforms.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::Firebase::Database {

namespace {

constexpr const char* kNoBackendClient = "The backend client is missing; no activity request was sent";

}  // namespace

void FirebaseActivityLogger::Awake() {
  Utils::RegisterOrDestroyNewcomer(*this, instance, "Error: Attempt to create another instance of ");
}

void FirebaseActivityLogger::AddNewEntry(std::string userId, std::string email, std::string activityName,
                                         int32_t progress, FirebaseDatabaseOrvovr::OnActivityReply onSuccess,
                                         OnText onError, std::string idToken) {
  using Utils::Platforms;
  // Shared, because the reply handler keeps the entry and hands this same object to the listeners.
  auto entry = std::make_shared<Model::Activity>(std::move(userId), std::move(email), utcClock(),
                                                 std::string(Platforms::Name(Platforms::GetDevice())),
                                                 std::move(activityName), engine::Application::productName(), progress);
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) {
    engine::Log::Error(kNoBackendClient);
    // This error arrives before the method returns, so callers must be ready for onError during
    // the call itself.
    if (onError) onError(kNoBackendClient);
    return;
  }
  // Sent as valid, escaped JSON: stripping backslashes would let a quote in a title reshape the body.
  std::string body = Json::Serialize(*entry);
  // The request runs on the backend client, which may outlive this logger.
  engine::Ref<FirebaseActivityLogger> self(this);
  client->WriteActivity(
      std::move(body),
      [self, entry, onSuccess](const Model::ActivityResponse& reply) {
        if (onSuccess) onSuccess(reply);
        // The Ref is read after onSuccess has run, so a callback that destroys the logger skips
        // the event.
        if (auto* logger = self.Get()) logger->ActivityLogged.Invoke(entry);
      },
      [onError](const std::string& text) {
        if (onError) onError(text);
      },
      std::move(idToken));
}

void FirebaseActivityLogger::GetActivityById(std::string id, FirebaseDatabaseOrvovr::OnActivity onSuccess,
                                             OnText onError, std::string idToken) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) {
    engine::Log::Error(kNoBackendClient);
    if (onError) onError(kNoBackendClient);
    return;
  }
  engine::Ref<FirebaseActivityLogger> self(this);
  client->GetActivityById(
      id,
      [self, id, onSuccess](std::shared_ptr<Model::Activity> entry) {
        // Set before anyone gets the entry. The client passes on no null entry, and its own
        // ActivityReceived listeners, called after this handler, share the object and see the id
        // too.
        entry->id = id;
        if (onSuccess) onSuccess(entry);
        if (auto* logger = self.Get()) logger->ActivityLogged.Invoke(entry);
      },
      [onError](const std::string& text) {
        if (onError) onError(text);
      },
      std::move(idToken));
}

}  // namespace KestrionCommons::Firebase::Database
