/*
 * Runs the analytics client and the reporters that feed it against a test backend, and compares
 * what the sink received. The first tests cover batching, the bounded offline queue and refused
 * batches; the later ones cover the names, order and values of the events' parameters. Most tests
 * send events, flush, step frames until the sink holds enough and then read the JSON back. Steps
 * matter because the client posts from its frame hook, not from Send.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/analytics/analytics_client.h"
#include "backend/analytics/analytics_events_manager.h"
#include "backend/analytics/analytics_vr.h"
#include "backend/testing/user_test_fixture.h"

namespace {

using KestrionCommons::Analytics::AnalyticsClient;
using KestrionCommons::Analytics::AnalyticsEvent;
using KestrionCommons::Analytics::AnalyticsSettings;
using KestrionCommons::Analytics::EventsManager;
using KestrionCommons::Analytics::VrAnalytics;
using KestrionCommons::Firebase::Model::User;

// Starts the backend and builds the scene before each test, then steps once and takes the running
// engine's client. A missing client fails the setup, so test bodies use the pointer unchecked.
class Analytics : public user_testing::UserStateTest {
 protected:
  void SetUp() override {
    StartBackend();
    BuildScene();
    Step();
    analytics = AnalyticsClient::Current();
    ASSERT_NE(analytics, nullptr);
  }

  // The number is in both the name and the parameter, so the sink's list shows which events were
  // dropped and in what order the rest came.
  AnalyticsEvent Numbered(int i) {
    AnalyticsEvent event;
    event.service = "vr";
    event.name = "E" + std::to_string(i);
    event.Add("n", std::to_string(i));
    return event;
  }

  // The events the sink holds, in arrival order.
  std::vector<nlohmann::json> Received() {
    std::vector<nlohmann::json> events;
    for (const auto& entry : backend().AnalyticsEvents()) events.push_back(entry["event"]);
    return events;
  }
  std::vector<std::string> ReceivedNames() {
    std::vector<std::string> names;
    for (const auto& event : Received()) names.push_back(event["name"]);
    return names;
  }
  // Flushes and waits until the sink holds `count` events.
  std::vector<nlohmann::json> Delivered(std::size_t count) {
    // Waits for at least `count` events and returns all of them, so callers check the exact size
    // themselves to catch extra ones.
    analytics->Flush();
    EXPECT_TRUE(RunUntil([&] { return backend().AnalyticsEvents().size() >= count; }));
    return Received();
  }
  static std::vector<std::string> ParameterNames(const nlohmann::json& event) {
    std::vector<std::string> names;
    for (const auto& p : event["parameters"]) names.push_back(p["name"]);
    return names;
  }
  // Puts a user straight into the user state, with no sign-in request, so that reporters find an
  // email there.
  void SignInLocally(const std::string& email) {
    users->currentUser = std::make_shared<User>();
    users->currentUser->Email = email;
  }

  AnalyticsClient* analytics = nullptr;
};

// Five events at a batch size of 3: E0 to E2 fill a batch and go at once, while E3 and E4 must
// wait until they are 2 seconds old.
TEST_F(Analytics, AFullBatchIsPostedAtOnceAndAPartialOneAfterItsWait) {
  analytics->SetSettings({.batchSize = 3, .flushSeconds = 2, .retrySeconds = 30, .queueLimit = 100});
  for (int i = 0; i < 5; ++i) analytics->Send(Numbered(i));
  ASSERT_TRUE(RunUntil([&] { return backend().AnalyticsEvents().size() == 3; }));
  // Extra frames give a wrongly early post of the last two the chance to show.
  Step(10);
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"E0", "E1", "E2"}));
  // Just past the 2 second wait, so the partial batch is due.
  harness_.AdvanceTime(2.1);
  // Asks the client, not the sink: the sink can hold all five before the client has settled the
  // reply, and Waiting would still count the last batch.
  ASSERT_TRUE(RunUntil([&] { return analytics->Delivered() == 5; }));
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4"}));
  EXPECT_EQ(Received()[4]["parameters"], nlohmann::json::parse(R"([{"name":"n","value":"4"}])"));
  EXPECT_EQ(analytics->Waiting(), 0u);
}

TEST_F(Analytics, OfflineTheQueueIsBoundedAndTheRestArrivesLater) {
  // With a flush wait of 0 any waiting event is due on the next frame, so posts are tried while
  // the backend is down.
  analytics->SetSettings({.batchSize = 2, .flushSeconds = 0, .retrySeconds = 1, .queueLimit = 5});
  StopBackend();
  // All eight are sent before a frame runs. The limit of 5 pushes out E0, E1 and E2, which gives
  // the 3 dropped below.
  for (int i = 0; i < 8; ++i) analytics->Send(Numbered(i));
  harness_.AdvanceTime(3);
  Step(20);
  // Waiting includes a batch under way, so the count is 5 whether or not a retry is running at
  // this moment.
  EXPECT_EQ(analytics->Waiting(), 5u);
  EXPECT_EQ(analytics->Dropped(), 3u);
  EXPECT_FALSE(harness_.Log().Contains("Analytics")) << "offline is quiet";

  StartBackend();
  analytics->SetAddress(backend().BaseUrl() + "analytics/events");
  ASSERT_TRUE(RunUntil([&] {
    // Moves the clock on each try so that the 1 second retry wait runs out; the events then come
    // in posts of 2, 2 and 1.
    harness_.AdvanceTime(0.2);
    return backend().AnalyticsEvents().size() == 5;
  }));
  // The order holds although failed batches went back into the queue in between.
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"E3", "E4", "E5", "E6", "E7"}));
}

TEST_F(Analytics, ABatchTheSinkRefusesIsDroppedNotRetried) {
  // A path the backend does not serve answers 404, which the client takes as a final refusal.
  analytics->SetAddress(backend().BaseUrl() + "not-the-sink");
  analytics->Send(Numbered(1));
  analytics->Flush();
  // Waits on the client's own count, since the sink never receives this event.
  ASSERT_TRUE(RunUntil([&] { return analytics->Dropped() == 1; }));
  EXPECT_EQ(analytics->Waiting(), 0u);
  EXPECT_TRUE(harness_.Log().Contains("Analytics events refused by the sink (status 404)"));
}

// The event's own parameters come first, then the common five: brand, device, uuid, editor and
// email.
TEST_F(Analytics, AVideoPlayCarriesItsOwnThenTheCommonParameters) {
  SignInLocally("e@example.com");
  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = "v1";
  video->title = "Reef";
  VrAnalytics::OnVideoPlayed(video);
  const auto events = Delivered(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "INTERACTIVE_VIDEO_PLAY");
  EXPECT_EQ(ParameterNames(events[0]),
            (std::vector<std::string>{"video", "video_title", "brand", "device", "uuid", "editor", "email"}));
  const auto& p = events[0]["parameters"];
  EXPECT_EQ(p[0]["value"], "v1");
  EXPECT_EQ(p[1]["value"], "Reef");
  EXPECT_EQ(p[2]["value"], "OrvoVR");
  // Device and uuid are checked only for being filled, not for a fixed value.
  EXPECT_FALSE(p[3]["value"].get<std::string>().empty());
  EXPECT_FALSE(p[4]["value"].get<std::string>().empty());
  EXPECT_EQ(p[5]["value"], false);
  EXPECT_EQ(p[6]["value"], "e@example.com");
}

// Each case sends one event and lists the parameters expected before the common five. Nobody is
// signed in, so the common email is "guest" throughout. The null image and scenario must still
// send their parameter names, with null values.
TEST_F(Analytics, EventsOfTheVrReporterByCase) {
  struct Case {
    std::function<void()> send;
    std::string name;
    std::vector<std::pair<std::string, nlohmann::json>> own;  // own parameters, before the common five
    std::string email;
  };
  using KestrionCommons::Analytics::Model::ScenarioActivityEntry;
  using KestrionCommons::Analytics::Model::ScenarioCompletedEntry;
  const std::vector<Case> cases = {
      {[] { VrAnalytics::OnGuestAccess(); }, "GUEST_LOG_IN", {}, "guest"},
      {[] { VrAnalytics::OnExperienceGameCompleted(std::make_shared<ScenarioCompletedEntry>("OrvoVR", "scene-7")); },
       "SCENARIO_COMPLETED",
       {{"scenario_completed_id", "OrvoVR"}, {"scenario_completed_id_title", "scene-7"}},
       "guest"},
      {[] { VrAnalytics::OnExperienceActivityDone(std::make_shared<ScenarioActivityEntry>("a", "b", "q", "yes")); },
       "SCENARIO_ACTIVITY_TASK",
       {{"scenario_activity_id", "a"},
        {"scenario_activity_id_title", "b"},
        {"scenario_activity_id_quest_name", "q"},
        {"scenario_activity_id_answer", "yes"}},
       "guest"},
      {[] { VrAnalytics::OnImage360Played(nullptr); },
       "INTERACTIVE_IMAGE_PLAY",
       {{"image360", nullptr}, {"image360_title", nullptr}},
       "guest"},
      {[] { VrAnalytics::OnExperiencePlayed(nullptr); },
       "INTERACTIVE_SCENARIO_PLAY",
       {{"scenario", nullptr}, {"scenario_title", nullptr}},
       "guest"},
      {[] { VrAnalytics::OnAuth("typed@example.com"); }, "AUTH", {{"email", "typed@example.com"}}, "guest"},
  };
  // All cases are queued before the flush and the sink keeps arrival order, so event i belongs to
  // case i.
  for (const auto& c : cases) c.send();
  const auto events = Delivered(cases.size());
  ASSERT_EQ(events.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(events[i]["service"], "vr");
    EXPECT_EQ(events[i]["name"], cases[i].name);
    const auto& p = events[i]["parameters"];
    // The exact size catches surplus parameters: the scenario activity case has 4 of its own and
    // so 9 in all.
    ASSERT_EQ(p.size(), cases[i].own.size() + 5);
    for (std::size_t j = 0; j < cases[i].own.size(); ++j) {
      EXPECT_EQ(p[j]["name"], cases[i].own[j].first);
      EXPECT_EQ(p[j]["value"], cases[i].own[j].second);
    }
    // The common email comes last. In the AUTH case the typed address is the first parameter and
    // "guest" the last, both under the name "email".
    EXPECT_EQ(p[p.size() - 1]["name"], "email");
    EXPECT_EQ(p[p.size() - 1]["value"], cases[i].email);
  }
}

// Parameters are a list in which a name may repeat, so the address passed in and the signed-in
// user's address both arrive, at the front and at the back.
TEST_F(Analytics, SignInEventCarriesTheEmailTwice) {
  SignInLocally("signed@example.com");
  VrAnalytics::OnLogIn("given@example.com");
  const auto events = Delivered(1);
  const auto& p = events.at(0)["parameters"];
  EXPECT_EQ(p.front()["name"], "email");
  EXPECT_EQ(p.front()["value"], "given@example.com");
  EXPECT_EQ(p.back()["name"], "email");
  EXPECT_EQ(p.back()["value"], "signed@example.com");
}

// The title itself serves as a parameter name, with "_IsHd" added for the quality flag: "Reef" and
// "Reef_IsHd". The first parameter is USER with the email, or ANON when nobody is signed in.
TEST_F(Analytics, EngineEventsNameTheUserOrTheAnonymousPlay) {
  auto& manager = harness_.scene().CreateObject("Events").AddComponent<EventsManager>();
  ASSERT_EQ(EventsManager::Instance.Get(), &manager);
  manager.LogVideoPlay("Reef", "http://media/reef.mp4", true);
  // Signing in between the two calls, before anything is posted, shows that the user is read when
  // an event is logged: the first one stays ANON.
  SignInLocally("e@example.com");
  manager.LogVideoPlay("Reef", "http://media/reef.mp4", false);
  manager.LogDownload("Dunes", "http://media/dunes.mp4", false, true);
  const auto events = Delivered(3);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(ParameterNames(events[0]), (std::vector<std::string>{"ANON", "Reef", "Reef_IsHd"}));
  EXPECT_EQ(events[0]["parameters"][0]["value"], "ANON");
  EXPECT_EQ(events[0]["parameters"][2]["value"], true);
  EXPECT_EQ(ParameterNames(events[1]), (std::vector<std::string>{"USER", "Reef", "Reef_IsHd"}));
  EXPECT_EQ(events[1]["parameters"][0]["value"], "e@example.com");
  EXPECT_EQ(events[2]["name"], "DOWNLOAD_VIDEO");
  // A download adds "Success" after the parameters that a play also has.
  EXPECT_EQ(ParameterNames(events[2]), (std::vector<std::string>{"USER", "Dunes", "Dunes_IsHd", "Success"}));
  EXPECT_EQ(events[2]["service"], "engine");
}

}  // namespace
