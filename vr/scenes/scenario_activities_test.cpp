/*
 * Plays the scenario scene with a simulated headset against a local backend and checks both the
 * scene and the user's stored record. SetUp starts the backend and signs a user in; OpenScenario
 * then loads the scene and waits for its quests and its question. The tests act through head pose,
 * controller pose, trigger and button, with a Step after the input so that the scene takes it in.
 * The record is read back from the server and polled with RunUntil, because a change in the scene
 * does not reach it at once.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "backend/analytics/analytics_client.h"
#include "backend/scenario_store/firebase_scenario_manager.h"
#include "backend/spreadsheets/google_sheet_vantel.h"
#include "backend/testing/services_test_support.h"
#include "backend/testing/user_test_fixture.h"
#include "engine/data/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_pointer_input_module.h"
#include "engine/ui/rect_transform.h"
#include <iostream>
#include "engine/data/type_registry.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "engine/xr/xr_system.h"
#include "playback/tdo_activity_scenes.h"
#include "testing/scratch_folder.h"
#include "vr/activities/boards/activity_sign.h"
#include "vr/activities/carry/activity_drop.h"
#include "vr/activities/game/vantel_game_manager.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/activities/status/activity_status_menu.h"
#include "vr/controls/pointer_grab_controller.h"
#include "vr/controls/teleport_controller.h"
#include "vr/testing/vr_test_world.h"
#include "vr/vr_types.h"

namespace KestrionCommons::Vr {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::XRButton;
using engine::XRNode;
using nlohmann::json;
using Vantel::Scenarios::VantelGameManager;
using Vantel::Scenarios::VantelGamesState;
using vr_test::ExpectNear;

// Names the scenario record in the user's database path, in GetScenario and in the analytics
// events, so all three checks speak of the same scenario.
constexpr const char* kKey = "OrvoVR_farm";

// The farm sheet: the board farm1 asks two pages (its row and the row it links to).
const nlohmann::ordered_json kSheets = {
    {"book",
     {{"title", "Scenario questions"},
      {"sheets",
       nlohmann::ordered_json::array(
           {{{"title", "Farm"},
             {"values", nlohmann::ordered_json::array(
                            {nlohmann::ordered_json::array({"id", "next", "question", "right", "other"}),
                             nlohmann::ordered_json::array({"farm1", "farm2", "Which animal gives milk?", "Cow", "Hen", "Sheep"}),
                             nlohmann::ordered_json::array({"farm2", "Null", "Where does the crate go?", "On the shelf", "On the floor"})})}}})}}}};

// The scenario scene of the demo with its activities, played with the simulated headset by a signed-in
// user over the local backend, which also serves the question sheets and takes the analytics events.
class ScenarioActivitiesTest : public user_testing::UserStateTest {
 protected:
  // The order matters: statics left by an earlier test are cleared first, the sheet is written
  // before its folder is handed to the backend, and the user must be signed in before localId is
  // taken, since StoredScenario builds its path from it.
  void SetUp() override {
    Reset();
    StartBackend([this](localbackend::Options& options) {
      services_testing::WriteJson(seed_.path() / "sheets.json", kSheets);
      options.seed_dirs.push_back(seed_.path());
    });
    BuildScene();
    Step();
    SignUp("ada@example.com", "secret-1");
    ASSERT_NE(users->CurrentUser(), nullptr);
    localId = users->CurrentUser()->LocalId.value_or("");
    // The first test expects these two static texts in the status menu, so they are set before the
    // scene is opened.
    OrvoVRPlayer::TDOActivityScenes::title = "Farm day";
    OrvoVRPlayer::TDOActivityScenes::username = "Ada";
  }
  void TearDown() override { Reset(); }
  // Runs before and after each test, because statics outlive the fixture: a listener left on
  // ResetQuests would still be registered in the next test.
  static void Reset() {
    vr_test::VrTest::ResetStatics();
    ActivityStatusMenu::ResetQuests.RemoveAllListeners();
    OrvoVRPlayer::TDOActivityScenes::Reset();
  }

  // The app's question reader, then the scenario scene; waits until the quests and the board's question are in.
  void OpenScenario() {
    engine::SceneObject& reader = harness_.scene().CreateObject("Sheets");
    // The object stays inactive until its component has its settings, so the reader is never
    // active with an empty configuration.
    reader.SetActive(false);
    reader.AddComponent<GoogleSheets::Connection::GoogleSheetVantelVRManager>().sheetConfigData =
        services_testing::Settings(sheetSettings_.path(), server_->BaseUrl(), server_->ApiKey(), "book");
    reader.SetActive(true);
    RegisterVrTypes(engine::TypeRegistry::Current());
    std::string error;
    ASSERT_TRUE(engine::SceneFile::Load(std::string(VR_SCENES_DIR) + "/ScenarioActivities.json", harness_.scene(), error))
        << error;
    engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
    engine::XRSettings::SetEnabled(true);
    Headset().SetHeadPose({{0, 1.6f, 0}, Quaternion::identity()});
    // The instance is tested first, so the quest list is asked only once a manager exists. The
    // last condition waits for the question sheet, without which the board has no page to answer.
    ASSERT_TRUE(RunUntil([&] {
      return QuestsSystem::QuestsManager::Instance() && !QuestsSystem::QuestsManager::Instance()->QuestsList().empty() &&
             Board().ActivityData() != nullptr;
    }));
    Settle();
  }

  // Dereferences the device as it is, so it holds only after OpenScenario has loaded the simulated
  // headset.
  engine::SimulatedHeadset& Headset() { return *engine::XRSystem::Current().Device<engine::SimulatedHeadset>(); }
  // A path without a slash names a root object. Otherwise the first part picks the root and the
  // rest goes to Transform::Find: "Board/Ball/Open" looks for "Ball/Open" under "Board". A miss
  // marks the test failed but does not stop it, and the caller gets a new object so that the
  // reference stays valid.
  engine::SceneObject& Find(const std::string& path) {
    const auto slash = path.find('/');
    for (engine::SceneObject* root : harness_.scene().GetRootObjects()) {
      if (root->name() == path) return *root;
      if (slash != std::string::npos && root->name() == path.substr(0, slash)) {
        if (engine::Transform* found = root->transform().Find(path.substr(slash + 1))) return found->sceneObject();
      }
    }
    ADD_FAILURE() << "no " << path;
    return harness_.scene().CreateObject("missing");
  }
  // These shortcuts dereference what they look up, so they need the loaded scene. They look it up
  // on each call, which keeps them usable after a Restart and a second OpenScenario.
  ActivitySign& Board() { return *Find("Board").GetComponent<ActivitySign>(); }
  ActivityDrop& Crate() { return *Find("Crate").GetComponent<ActivityDrop>(); }
  VantelGameManager& Game() { return *VantelGameManager::Instance(); }
  Firebase::Database::FirebaseScenarioManager& FirebaseScenarioManager() {
    return *Firebase::Database::FirebaseScenarioManager::Instance();
  }
  // The same 1.6 that LookAt gives the head pose, added to the rig: with the rig at {0, 0, 4} the
  // eye is at {0, 1.6, 4}. Both numbers must change together, or the view misses its point.
  Vector3 Eye() { return Find("PlayerRig").transform().position() + Vector3{0, 1.6f, 0}; }
  void LookAt(Vector3 point) {
    Headset().SetHeadPose({{0, 1.6f, 0}, Quaternion::LookRotation(point - Eye())});
    Step();
  }
  // Looks at a world-space control, points the right controller at it and pulls the trigger.
  // The centre of a control on its world-space canvas.
  static Vector3 WorldCentre(engine::SceneObject& control) {
    // Climbs to the nearest object with a Canvas, the control itself included, and stops at the
    // root if there is none. The rect is read in that canvas's coordinates: x 10 and width 40 give
    // 30 on its x axis before TransformPoint takes the point into the world.
    engine::Transform* canvas = &control.transform();
    while (canvas->parent() != nullptr && canvas->sceneObject().GetComponent<engine::Canvas>() == nullptr) canvas = canvas->parent();
    const engine::Rect rect = control.GetComponent<engine::RectTransform>()->GetScreenRect();
    return canvas->TransformPoint({rect.x + rect.width / 2, rect.y + rect.height / 2, 0});
  }
  void Press(engine::SceneObject& control) {
    const Vector3 target = WorldCentre(control);
    LookAt(target);
    // The controller pose is relative to the rig, but the aim needs the hand's place in the world,
    // so the same offset appears in both lines. With the rig at {0, 0, 4} the hand is at {0.2,
    // 1.3, 4.4}.
    const Vector3 hand = Find("PlayerRig").transform().position() + Vector3{0.2f, 1.3f, 0.4f};
    Headset().SetControllerPose(XRNode::RightHand, engine::Pose{{0.2f, 1.3f, 0.4f}, Quaternion::LookRotation(target - hand)});
    // The pointer gets a step of its own to come to rest on the control before the trigger goes
    // down. Press and release then take one step each, so that they are seen as two changes.
    Step();
    Headset().SetTrigger(XRNode::RightHand, 1);
    Step();
    Headset().SetTrigger(XRNode::RightHand, 0);
    Step();
  }
  void Press(const std::string& path) { Press(Find(path)); }
  // Picks the option with this answer on the board's page shown now.
  void Pick(const std::string& answer) {
    // Only the page shown now is searched, so an answer of the second page can be picked only
    // after "Board/Next". The first match is pressed and ends the search.
    for (ActivityOptionbutton* option : Board().currentQuestionPage->OptionButtons()) {
      if (option->Answer() == answer) return Press(option->sceneObject());
    }
    ADD_FAILURE() << "no option " << answer;
  }
  // Meant for a rig still at its starting point, since both poses are relative to it. From 1.5 up
  // and 22 degrees down the ray meets the floor 1.5 / tan 22, about 3.7, ahead. Holding the button
  // aims; the jump comes with its release.
  void TeleportToTheTable() {
    Headset().SetHeadPose({{0, 1.6f, 0}, Quaternion::identity()});
    Headset().SetControllerPose(XRNode::RightHand, engine::Pose{{0, 1.5f, 0}, Quaternion::Euler(22, 0, 0)});
    Headset().SetButton(XRNode::RightHand, XRButton::Primary, true);
    Step(3);
    Headset().SetButton(XRNode::RightHand, XRButton::Primary, false);
    Step();
  }
  // Picks the crate up with the pointer grab and brings it onto its place.
  void CarryTheCrate() {
    // Only the head is turned here, while the controller keeps the pose of the last Press. The
    // crate's board must have been answered before, or the crate cannot be grabbed.
    LookAt(Find("Crate").transform().position());
    Headset().SetTrigger(XRNode::RightHand, 1);
    Step();
    Headset().SetTrigger(XRNode::RightHand, 0);
    Step();
    LookAt(Find("CrateTarget").transform().position());
    // Gives the crate time to travel and settle. There is no second click, so the trigger is not
    // used to let go of it.
    harness_.AdvanceTime(2);
  }
  // Reads the server's database rather than the client's copy, so a match proves that the record
  // was really written.
  json StoredScenario() const { return server_->ReadDatabase(UserPath(localId) + "/scenarios/" + kKey); }

  // Both folders are members so that they last for the whole test and not just for the call that
  // fills them.
  testing_support::ScratchFolder seed_;
  testing_support::ScratchFolder sheetSettings_;
  std::string localId;
};

// One quest with two actions carries the run: answering the board brings the progress from 0 to
// 0.5 and placing the crate brings it to 1. The menu's text counts whole quests instead, so it
// still reads 0/1 at 0.5. The stages cannot be swapped, since the tutorial blocks teleporting and
// the board blocks the crate.
TEST_F(ScenarioActivitiesTest, TutorialBoardAndCrateBringTheScenarioToItsEndAndIntoTheUserRecord) {
  OpenScenario();
  // The store heard the quests manager announce the scenario's quests.
  EXPECT_EQ(FirebaseScenarioManager().ScenarioData()->TotalQuests, 1);
  // The default 0 keeps the wait going while the record has no such field yet.
  ASSERT_TRUE(RunUntil([&] { return StoredScenario().value("totalQuests", 0) == 1; }));
  EXPECT_EQ(StoredScenario()["progress"], 0.0);
  EXPECT_EQ(Find("StatusMenu/Container/User").GetComponent<engine::Text>()->text(), "Ada");
  EXPECT_EQ(Find("StatusMenu/Container/Title").GetComponent<engine::Text>()->text(), "Farm day");

  // The tutorial holds the player until its panel is done.
  EXPECT_TRUE(Find("Tutorial").activeSelf());
  EXPECT_EQ(Game().CurrentState(), VantelGamesState::TUTORIAL);
  EXPECT_TRUE(Controls::TeleportController::Disabled());
  Press("Tutorial/Done");
  EXPECT_FALSE(Find("Tutorial").activeSelf());
  EXPECT_EQ(Game().CurrentState(), VantelGamesState::FREE);
  EXPECT_FALSE(Controls::TeleportController::Disabled());

  // Two pages, answered one after the other: the board opens its ball and frees the crate.
  TeleportToTheTable();
  ExpectNear(Find("PlayerRig").transform().position(), {0, 0, 4}, 1e-3f);
  // An ASSERT, because the steps below press Next and need a second page.
  ASSERT_EQ(Board().PagesList().size(), 2u);
  EXPECT_FALSE(Crate().grabbable()->Enabled());
  Pick("Cow");
  Press("Board/Next");
  Pick("On the shelf");
  Press("Board/Submit");
  EXPECT_TRUE(Board().ballPivot->IsOpened());
  EXPECT_TRUE(Find("Board/Ball/Open").activeSelf());
  EXPECT_TRUE(Crate().grabbable()->Enabled());
  EXPECT_EQ(Game().CurrentState(), VantelGamesState::CARRYING);
  EXPECT_FLOAT_EQ(QuestsSystem::QuestsManager::Instance()->GetTotalProgress(), 0.5f);
  EXPECT_TRUE(Find("StatusMenu/Face").activeSelf()) << "the head-up display shows the change";
  EXPECT_EQ(Find("StatusMenu/Face/ProgressText").GetComponent<engine::Text>()->text(), "Progress 0/1");

  // The crate in its place ends the scenario: the menu opens and the completion is reported.
  CarryTheCrate();
  EXPECT_TRUE(Crate().completed);
  EXPECT_FLOAT_EQ(QuestsSystem::QuestsManager::Instance()->GetTotalProgress(), 1.0f);
  EXPECT_TRUE(Find("StatusMenu/Container").activeSelf());
  EXPECT_EQ(Find("StatusMenu/Container/ProgressText").GetComponent<engine::Text>()->text(), "Progress 1/1");
  EXPECT_TRUE(harness_.Log().Contains("GameCompleted"));

  auto* analytics = Analytics::AnalyticsClient::Current();
  analytics->Flush();
  // An empty queue alone does not show that anything was delivered, so the backend must hold
  // events as well.
  ASSERT_TRUE(RunUntil([&] { return analytics->Waiting() == 0 && !backend().AnalyticsEvents().empty(); }));
  // The events are searched as one text, which keeps the test independent of their layout.
  const std::string events = backend().AnalyticsEvents().dump();
  EXPECT_NE(events.find("SCENARIO_COMPLETED"), std::string::npos);
  EXPECT_NE(events.find(kKey), std::string::npos);

  Settle();
  ASSERT_TRUE(RunUntil([&] { return StoredScenario().value("progress", 0.0) == 1.0; }));
  // One copy is taken, so all the checks below see the same state of the record. Being const, it
  // has nothing inserted by operator[], and the keys read must exist.
  const json stored = StoredScenario();
  EXPECT_EQ(stored["tutorialDone"], true);
  EXPECT_EQ(stored["questsCompleted"], 1);
  const json& quest = stored["quests"]["q1"];
  EXPECT_EQ(quest["Completed"], true);
  EXPECT_EQ(quest["Milestones"][0]["Actions"][0]["Name"], "farm1");
  EXPECT_EQ(quest["Milestones"][0]["Actions"][1]["CurrentTimes"], 1);
}

// Three runs share one backend and one user. The first leaves the progress at 0.5, the second
// resumes there and reaches 1, and the third finds the scenario finished and resets it to 0.
TEST_F(ScenarioActivitiesTest, ARestartResumesTheStoredProgressAndAResetStartsAgain) {
  OpenScenario();
  Press("Tutorial/Done");
  TeleportToTheTable();
  Pick("Cow");
  Press("Board/Next");
  Pick("On the shelf");
  Press("Board/Submit");
  Settle();
  // The half must be in the database before Restart, because the next run resumes from the stored
  // record.
  ASSERT_TRUE(RunUntil([&] { return StoredScenario().value("progress", 0.0) == 0.5; }));

  // Back again: the answered board counts, the tutorial (not mandatory) is passed over.
  Restart();
  // The user and the stored scenario have to be back before the scene opens, so that its quests
  // find the earlier progress.
  ASSERT_TRUE(RunUntil([&] { return users->CurrentUser() && users->GetScenario(kKey); }));
  Settle();
  OpenScenario();
  EXPECT_FALSE(Find("Tutorial").activeSelf());
  EXPECT_EQ(Game().CurrentState(), VantelGamesState::FREE);
  EXPECT_FLOAT_EQ(QuestsSystem::QuestsManager::Instance()->GetTotalProgress(), 0.5f);
  EXPECT_FALSE(Crate().completed) << "the crate is not placed yet";

  EXPECT_FALSE(Crate().grabbable()->Enabled()) << "the board of this run was not answered: the crate stays closed";
  // The board's action already counts in the progress, but the board has to be answered again in
  // this run to free the crate.
  TeleportToTheTable();
  Pick("Cow");
  Press("Board/Next");
  Pick("On the shelf");
  Press("Board/Submit");
  CarryTheCrate();
  ASSERT_TRUE(Crate().completed);
  Settle();
  // Waits for the final value for the same reason as before: the third run reads only what was
  // stored.
  ASSERT_TRUE(RunUntil([&] { return StoredScenario().value("progress", 0.0) == 1.0; }));

  // A third start finds the crate in its place; the menu's reset starts over.
  Restart();
  ASSERT_TRUE(RunUntil([&] { return users->CurrentUser() && users->GetScenario(kKey); }));
  Settle();
  OpenScenario();
  EXPECT_TRUE(Crate().completed);
  ExpectNear(Find("Crate").transform().position(), Find("CrateTarget").transform().position(), 1e-3f);
  EXPECT_TRUE(Find("StatusMenu/Container").activeSelf()) << "a finished scenario opens its menu";

  // Can be pressed without opening the menu first, since a finished scenario shows it at the
  // start.
  Press("StatusMenu/Container/Reset");
  EXPECT_FLOAT_EQ(QuestsSystem::QuestsManager::Instance()->GetTotalProgress(), 0.0f);
  EXPECT_FALSE(Crate().completed);
  // enabled() and Enabled() are different questions: here the first is true while the second is
  // false, because the crate's board is closed again.
  EXPECT_TRUE(Crate().grabbable()->enabled()) << "the reset object can be carried again";
  EXPECT_FALSE(Crate().grabbable()->Enabled()) << "once its board is answered again";
  EXPECT_FALSE(Board().ballPivot->IsOpened());
  EXPECT_EQ(Game().CurrentState(), VantelGamesState::FREE) << "the tutorial ended in this scene already";
  Settle();
  // The default is 1.0 here, unlike in the waits above: with 0.0 a record lacking the field would
  // pass before the reset was stored.
  ASSERT_TRUE(RunUntil([&] { return StoredScenario().value("progress", 1.0) == 0.0; }));
  const json fresh = StoredScenario();
  // No quests at all and quests without q1 are both accepted. The outer key is tested first, since
  // operator[] on a const object needs a key that exists.
  EXPECT_FALSE(fresh.contains("quests") && fresh["quests"].contains("q1")) << "a fresh record holds no quest yet";
  EXPECT_EQ(fresh["tutorialDone"], true) << "and is marked done at once, the tutorial having ended in this scene";
}

}  // namespace
}  // namespace KestrionCommons::Vr
