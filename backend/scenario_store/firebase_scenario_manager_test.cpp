/*
 * Runs the scenario store against a test server and compares three places: the store's own record,
 * the signed-in user's record in memory and the JSON on the server. A usual test signs a user up,
 * adds the store to the scene, runs frames until the record is announced and lets the writes
 * settle before it reads the server. Clearing the request list and then counting writes shows
 * whether a call saved.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/scenario_store/firebase_scenario_manager.h"
#include "backend/testing/user_test_fixture.h"

namespace {

using KestrionCommons::Firebase::Database::FirebaseScenarioManager;
using KestrionCommons::QuestsSystem::CompletedQuestsDTO;
using KestrionCommons::QuestsSystem::Stored::GameAction;
using KestrionCommons::QuestsSystem::Stored::Milestone;
using KestrionCommons::QuestsSystem::Stored::Quest;
using ScenarioDatabase = FirebaseScenarioManager::ScenarioDatabase;
using nlohmann::json;

// Product name, "_" and the scene id that BuildScenario sets; change that id and this key must
// follow.
constexpr const char* kKey = "OrvoVR_vantel";

// A quest of one milestone with one action, complete or not.
std::shared_ptr<Quest> MakeQuest(const std::string& id, bool completed) {
  // The one flag goes to action, milestone and quest alike, so the levels never disagree.
  auto action = std::make_shared<GameAction>();
  action->Name = id + "-action";
  action->Completed = completed;
  auto milestone = std::make_shared<Milestone>();
  milestone->Actions = std::vector<std::shared_ptr<GameAction>>{action};
  milestone->Completed = completed;
  auto quest = std::make_shared<Quest>();
  quest->Id = id;
  quest->Name = "Quest " + id;
  quest->Completed = completed;
  quest->Milestones = std::vector<std::shared_ptr<Milestone>>{milestone};
  return quest;
}

class ScenarioStore : public user_testing::UserStateTest {
 protected:
  void SetUp() override {
    StartBackend();
    BuildScene();
    Step();
  }

  // A failed ASSERT leaves just this helper, not the test that called it; localId then stays
  // empty.
  void SignUpAda() {
    SignUp("ada@example.com", "secret-1");
    ASSERT_NE(users->CurrentUser(), nullptr);
    localId = users->CurrentUser()->LocalId.value_or("");
  }

  // The scenario scene's store, without the quests manager of the scenes above the backend; it starts
  // in the next frame.
  FirebaseScenarioManager& BuildScenario() {
    engine::SceneObject& object = harness_.scene().CreateObject("Scenario");
    store = &object.AddComponent<FirebaseScenarioManager>();
    // The id and both listeners are set before the next frame, so the start routine reads the
    // right id and no event is missed.
    store->scenarioId = "vantel";
    store->TutorialAlreadyDone.AddListener(
        [this](bool done) { events.push_back(done ? "tutorial done" : "tutorial not done"); });
    store->ScenarioLoaded.AddListener([this](std::shared_ptr<ScenarioDatabase> record) {
      events.push_back("loaded");
      loaded = record;
    });
    return *store;
  }

  // Waits for the event, not for a fixed number of frames, then settles so that the first save is
  // on the server before a test looks.
  void StartScenario() {
    BuildScenario();
    ASSERT_TRUE(RunUntil([&] { return loaded != nullptr; }));
    Settle();
  }

  json StoredScenario() const { return server_->ReadDatabase(UserPath(localId) + "/scenarios/" + kKey); }

  // Counts only PATCH requests below the user collection, so reads and other traffic do not
  // disturb the count.
  std::size_t UserWrites() const {
    const auto requests = server_->Requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
      return r.method == "PATCH" && r.path.find("/users/en-US/") != std::string::npos;
    }));
  }

  std::string localId;
  FirebaseScenarioManager* store = nullptr;
  std::vector<std::string> events;
  std::shared_ptr<ScenarioDatabase> loaded;
};

TEST_F(ScenarioStore, FirstStartAddsAFreshRecordToTheUserRecord) {
  SignUpAda();
  server_->ClearRequests();
  BuildScenario();
  // Two frames must fall within the start routine's wait of 0.1 seconds, so no event may have come
  // yet.
  Step(2);
  EXPECT_TRUE(events.empty()) << "the store waits a tenth of a second";
  ASSERT_TRUE(RunUntil([&] { return loaded != nullptr; }));
  EXPECT_EQ(events, (std::vector<std::string>{"tutorial not done", "loaded"}));
  EXPECT_EQ(store->ScenarioId(), kKey);
  EXPECT_EQ(loaded, store->ScenarioData());
  EXPECT_EQ(users->GetScenario(kKey), loaded) << "the user record holds the very same record";
  EXPECT_TRUE(harness_.Log().Contains(std::string("New scenario database ") + kKey));
  EXPECT_TRUE(harness_.Log().Contains(std::string("SAVING TO DATABASE ") + kKey));
  Settle();

  // The requests of the sign-up were cleared above, so the single write is the save made by the
  // start routine.
  EXPECT_EQ(UserWrites(), 1u);
  const json stored = StoredScenario();
  EXPECT_EQ(stored["appId"], "OrvoVR");
  EXPECT_EQ(stored["scenarioId"], kKey);
  EXPECT_EQ(stored["tutorialDone"], false);
  EXPECT_EQ(stored["totalQuests"], 0);
}

TEST_F(ScenarioStore, AStoredRecordIsTakenWithAnEmptyQuestMapWhenItHasNone) {
  SignUpAda();
  // Leaves out the quests on purpose. The total of 3 and the finished tutorial differ from a fresh
  // record's 0 and false, so they show that the stored record was taken.
  server_->WriteDatabase(UserPath(localId) + "/scenarios/" + kKey,
                         {{"appId", "OrvoVR"}, {"scenarioId", kKey}, {"tutorialDone", true}, {"totalQuests", 3}});
  // The record was written straight to the server, so the user must be read again before the store
  // can find it.
  Restart();
  Settle();
  ASSERT_NE(users->GetScenario(kKey), nullptr) << "the start re-read brought the stored record";
  harness_.Log().Clear();
  StartScenario();
  EXPECT_EQ(events, (std::vector<std::string>{"tutorial done", "loaded"}));
  EXPECT_EQ(loaded->TotalQuests, 3);
  ASSERT_TRUE(loaded->Quests.has_value());
  EXPECT_TRUE(loaded->Quests->empty());
  // Must match the store's log text letter for letter; it shows that the key was already in the
  // user's record.
  EXPECT_TRUE(harness_.Log().Contains(std::string("udpdate scenario database ") + kKey));
}

TEST_F(ScenarioStore, AResetIsAnnouncedButNotSaved) {
  SignUpAda();
  StartScenario();
  // Puts a true flag on the server first, so that the fresh record's false can be told from it
  // later.
  store->OnTutorialFinished();
  Settle();
  // Holds the old record, so that the checks below can compare object identity and not just
  // contents.
  const auto old = store->ScenarioData();
  events.clear();
  server_->ClearRequests();

  store->ResetAllQuests();
  EXPECT_EQ(events, (std::vector<std::string>{"tutorial not done", "loaded"}));
  EXPECT_NE(loaded, old);
  EXPECT_FALSE(loaded->TutorialDone);
  EXPECT_EQ(loaded->ScenarioId, kKey);
  Settle();
  EXPECT_EQ(UserWrites(), 0u);
  EXPECT_EQ(StoredScenario()["tutorialDone"], true);
  EXPECT_EQ(users->GetScenario(kKey), old);

  store->UpdateUserDatabase();
  Settle();
  EXPECT_EQ(StoredScenario()["tutorialDone"], false) << "the next save puts the fresh record in place";
  EXPECT_EQ(users->GetScenario(kKey), loaded);
}

TEST_F(ScenarioStore, RemovingAQuestIsNotSaved) {
  SignUpAda();
  StartScenario();
  store->UpdateQuest(MakeQuest("q1", true), CompletedQuestsDTO(0.5f, 2, 1));
  Settle();
  server_->ClearRequests();
  harness_.Log().Clear();

  // This quest is not null, so the store passes it on to the record, which logs that it has no
  // such quest.
  store->RemoveQuestDone(MakeQuest("never-stored", false));
  EXPECT_TRUE(harness_.Log().Contains("Quest to remove not found"));
  store->RemoveQuestDone(MakeQuest("q1", true));
  EXPECT_FALSE(store->IsQuestAlreadyCompleted("q1"));
  Settle();
  EXPECT_EQ(UserWrites(), 0u);
  // Memory and server differ here: the store no longer finds q1, while the stored copy still has
  // it as completed.
  EXPECT_EQ(StoredScenario()["quests"]["q1"]["Completed"], true);
}

TEST_F(ScenarioStore, BeforeItsStartTheStoreHasNoRecord) {
  SignUpAda();
  server_->ClearRequests();
  BuildScenario();
  // No frame has run since the store was added, so scenarioData is still null. The log text and
  // the id are joined without a space, hence "Firebaseq1".
  store->UpdateQuest(MakeQuest("q1", true), CompletedQuestsDTO(1.0f, 1, 1));
  EXPECT_TRUE(harness_.Log().Contains("Not Logged in cannot submit to Firebaseq1"));
  store->OnTutorialFinished();
  store->RemoveQuestDone(MakeQuest("q1", true));
  store->UpdateUserDatabase();
  EXPECT_FALSE(store->IsQuestAlreadyCompleted("q1"));
  EXPECT_EQ(store->ScenarioData(), nullptr);
  Step(3);
  EXPECT_EQ(UserWrites(), 0u);
}

TEST_F(ScenarioStore, ASecondStoreGoesAndAMissingQuestManagerIsReported) {
  SignUpAda();
  StartScenario();
  EXPECT_TRUE(harness_.Log().Contains("no quest manager"));
  EXPECT_EQ(users->GetScenario(kKey), loaded) << "the record still loads and saves";

  FirebaseScenarioManager* first = store;
  engine::SceneObject& second = harness_.scene().CreateObject("Second");
  second.AddComponent<FirebaseScenarioManager>();
  Step();
  EXPECT_TRUE(harness_.Log().Contains("Error: attemp to create another instance of Scenario (FirebaseScenarioManager)"));
  EXPECT_EQ(FirebaseScenarioManager::Instance(), first);
  // The second store goes together with its scene object; had only the component gone, three roots
  // would remain.
  EXPECT_EQ(harness_.scene().GetRootObjects().size(), 2u) << "App and Scenario stay";
}

TEST_F(ScenarioStore, TheStoredProgressIsANumberFromZeroToOne) {
  SignUpAda();
  StartScenario();
  // NaN and negative values become 0, values above 1 become 1, and the rest pass unchanged. The
  // expected values 0, 0.25 and 1 are exact in binary, so plain equality also holds after the trip
  // through JSON.
  const struct {
    float given, stored;
  } cases[] = {{0.25f, 0.25f}, {std::nanf(""), 0.0f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    // The same quest id each time, so only the given progress varies between the cases.
    store->UpdateQuest(MakeQuest("q1", false), CompletedQuestsDTO(c.given, 1, 0));
    EXPECT_EQ(store->ScenarioData()->Progress, c.stored) << c.given;
    Settle();
    EXPECT_EQ(StoredScenario()["progress"], c.stored) << c.given;
  }
}

}  // namespace
