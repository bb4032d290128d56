/*
 * Builds the "engine" events for app start, video play and video download and hands them to the
 * current AnalyticsClient. Named makes each event, the method adds its parameters, and Send takes
 * it by move. The user's email is asked of UserController at the moment of the call.
 */
#include "backend/analytics/analytics_events_manager.h"

#include <optional>
#include <utility>

#include "backend/analytics/analytics_client.h"
#include "backend/analytics/analytics_device.h"
#include "backend/user/user_controller.h"
#include "engine/core/application.h"

namespace KestrionCommons::Analytics {

namespace {

AnalyticsEvent Named(const std::string& name) {
  AnalyticsEvent event;
  event.service = "engine";
  event.name = name;
  return event;
}

// No value means nobody is signed in; a user without an email gives an empty string, so that user
// is not marked "ANON" below.
std::optional<std::string> SignedInEmail() {
  const auto* users = Controllers::UserController::Instance();
  if (users == nullptr || !users->CurrentUser()) return std::nullopt;
  return users->CurrentUser()->Email.value_or("");
}

void Send(AnalyticsEvent event) {
  // Without a current client the event is dropped silently.
  if (auto* client = AnalyticsClient::Current()) client->Send(std::move(event));
}

}  // namespace

void EventsManager::FirstEventLog() {
  const DeviceInfo device = DeviceInfo::Read();
  auto event = Named(APP_START_KEY);
  // A start without a signed-in user just lacks USER; no "ANON" takes its place.
  if (auto email = SignedInEmail()) event.Set(USER_KEY, *email);
  event.Set(APP_START_KEY, engine::Application::version());
  event.Set(DEVICE_NAME, device.name);
  event.Set(DEVICE_MODEL, device.model);
  event.Set(DEVICE_TYPE, device.type);
  event.Set(DEVICE_UNIQUE_ID, device.uniqueIdentifier);
  Send(std::move(event));
}

void EventsManager::LogVideoPlay(const std::string& title, const std::string& url, bool isHd) {
  auto event = Named(VIDEO_PLAY_EVENT_KEY);
  if (auto email = SignedInEmail()) {
    event.Set(USER_KEY, *email);
  } else {
    event.Set("ANON", std::string("ANON"));
  }
  // The title itself is the parameter name: "Reef" gives "Reef" with the url and "Reef_IsHd" with
  // the flag.
  event.Set(title, url);
  event.Set(title + "_IsHd", isHd);
  Send(std::move(event));
}

void EventsManager::LogDownload(const std::string& title, const std::string& url, bool isHd, bool success) {
  auto event = Named(VIDEO_DOWNLOAD_EVENT_KEY);
  if (auto email = SignedInEmail()) {
    event.Set(USER_KEY, *email);
  } else {
    event.Set("ANON", std::string("ANON DOWNLOAD"));
  }
  event.Set(title, url);
  event.Set(title + "_IsHd", isHd);
  event.Set("Success", success);
  Send(std::move(event));
}

}  // namespace KestrionCommons::Analytics
