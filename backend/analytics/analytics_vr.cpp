/*
 * Turns sign-ins, played content and scenario progress into "vr" events. Each reporting call names
 * an event and adds its own parameters; the local Send then passes it through
 * WithCommonParameters, which adds product, device and user, and on to the current
 * AnalyticsClient. A null record or entry still produces an event, with its parameters added but
 * without a value.
 */
#include "backend/analytics/analytics_vr.h"

#include <utility>

#include "backend/analytics/analytics_device.h"
#include "backend/user/user_controller.h"
#include "engine/core/application.h"

namespace KestrionCommons::Analytics {

namespace {

AnalyticsEvent Named(std::string name) {
  AnalyticsEvent event;
  event.service = "vr";
  event.name = std::move(name);
  return event;
}

void Send(AnalyticsEvent event) {
  // The common parameters are gathered only when a client exists; without one the device files are
  // not read and the event is dropped.
  if (auto* client = AnalyticsClient::Current()) client->Send(VrAnalytics::WithCommonParameters(std::move(event)));
}

// Id and title of a record, or both without a value when there is none.
template <class R>
void AddContent(AnalyticsEvent& event, const std::string& base, const std::shared_ptr<R>& record) {
  // Both lines test the record, so the pair of parameters is added either way: base "video" gives
  // "video" and "video_title".
  event.Add(base, record ? record->Id() : std::nullopt);
  event.Add(base + "_title", record ? record->Title() : std::nullopt);
}

// Keeps an absent entry apart from an empty text: (false, "") gives no value, (true, "") gives an
// empty string.
std::optional<std::string> Field(bool present, const std::string& value) {
  return present ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

AnalyticsEvent VrAnalytics::WithCommonParameters(AnalyticsEvent event) {
  // Read afresh for each event, so the system files and the host name are queried on each call.
  const DeviceInfo device = DeviceInfo::Read();
  event.Add("brand", engine::Application::productName());
  event.Add("device", device.model);
  event.Add("uuid", device.uniqueIdentifier);
  event.Add("editor", device.editor);
  const auto* users = Controllers::UserController::Instance();
  if (users != nullptr && users->CurrentUser()) {
    // A signed-in user without an email passes an empty optional here, not "guest".
    event.Add("email", users->CurrentUser()->Email);
  } else {
    event.Add("email", "guest");
  }
  return event;
}

void VrAnalytics::OnAuth(const std::string& email) { Send(Named("AUTH").Add("email", email)); }

void VrAnalytics::OnLogIn(const std::string& email) { Send(Named("LOG_IN").Add("email", email)); }

void VrAnalytics::OnGuestAccess() { Send(Named("GUEST_LOG_IN")); }

void VrAnalytics::OnVideoPlayed(const std::shared_ptr<Firebase::Model::Video>& video) {
  auto event = Named("INTERACTIVE_VIDEO_PLAY");
  AddContent(event, "video", video);
  Send(std::move(event));
}

void VrAnalytics::OnImage360Played(const std::shared_ptr<Firebase::Model::Image360>& image) {
  auto event = Named("INTERACTIVE_IMAGE_PLAY");
  AddContent(event, "image360", image);
  Send(std::move(event));
}

void VrAnalytics::OnExperiencePlayed(const std::shared_ptr<Firebase::Model::Experience>& scenario) {
  auto event = Named("INTERACTIVE_SCENARIO_PLAY");
  AddContent(event, "scenario", scenario);
  Send(std::move(event));
}

void VrAnalytics::OnExperienceActivityDone(const std::shared_ptr<Model::ScenarioActivityEntry>& entry) {
  const std::string base = "scenario_activity_id";
  const bool present = entry != nullptr;
  auto event = Named("SCENARIO_ACTIVITY_TASK");
  // The inner test guards the dereference, since both arguments are evaluated before Field runs.
  event.Add(base, Field(present, present ? entry->Id : ""));
  event.Add(base + "_title", Field(present, present ? entry->Title : ""));
  event.Add(base + "_quest_name", Field(present, present ? entry->QuestId : ""));
  event.Add(base + "_answer", Field(present, present ? entry->Answer : ""));
  Send(std::move(event));
}

void VrAnalytics::OnExperienceGameCompleted(const std::shared_ptr<Model::ScenarioCompletedEntry>& entry) {
  const std::string base = "scenario_completed_id";
  const bool present = entry != nullptr;
  auto event = Named("SCENARIO_COMPLETED");
  event.Add(base, Field(present, present ? entry->Id : ""));
  event.Add(base + "_title", Field(present, present ? entry->Title : ""));
  Send(std::move(event));
}

}  // namespace KestrionCommons::Analytics
