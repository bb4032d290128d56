/*
 * Checks the scenario game logic: the movement lock for each game state, questions built from
 * sheets, a board's buttons, submitted answers and the tutorial sequence. Question sheets are
 * built in memory and held by a reader, in place of a download. The board tests load the scenario
 * scene first, because the board they look up comes from it, while the other tests add a game
 * manager by hand. Outcomes are read from component state, raised events and the text of the log,
 * so a changed log message can break a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/spreadsheets/google_sheet_vantel.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "vr/activities/boards/activity_sign.h"
#include "vr/activities/game/vantel_game_manager.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/activities/tutorial/vantel_tutorial.h"
#include "vr/testing/vr_test_world.h"
#include "vr/vr_types.h"

namespace KestrionCommons::Vr {
namespace {

using GoogleSheets::Model::Row;
using Vantel::Scenarios::EquipmentsGameManager;
using Vantel::Scenarios::VantelGameManager;
using Vantel::Scenarios::VantelGamesState;
using Vantel::Scenarios::VantelQuestion;

class ScenarioLogicTest : public vr_test::VrTest {
 protected:
  // A question reader holding these sheets as if downloaded.
  GoogleSheets::Connection::GoogleSheetVantelVRManager& Sheets(const std::vector<std::pair<std::string, std::vector<Row>>>& sheets) {
    engine::SceneObject& object = harness.scene().CreateObject("Sheets");
    object.SetActive(false);
    auto& reader = object.AddComponent<GoogleSheets::Connection::GoogleSheetVantelVRManager>();
    // The model's sheet list, properties and values are optional, so each is emplaced before it is
    // filled. Leaving one out would look like a sheet without a title or without rows.
    reader.spreadSheet = std::make_shared<GoogleSheets::Model::SpreadSheet>();
    auto& list = reader.spreadSheet->Sheets.emplace();
    for (const auto& [title, rows] : sheets) {
      auto sheet = std::make_shared<GoogleSheets::Model::Sheet>();
      sheet->Properties.emplace().Title = title;
      sheet->Values.emplace().Values = rows;
      list.push_back(sheet);
    }
    // OnSpreadsheetDownloaded looks the reader up through this instance and builds no questions
    // when there is none, so handing it the spreadsheet alone would not be enough.
    GoogleSheets::Connection::GoogleSheetVantelVRManager::instance = reader;
    return reader;
  }
  // Finds an object by root name or by path. "Board/Submit" has no root of that full name, so the
  // root "Board" is asked for its child "Submit". A miss records a failure and returns a new
  // object, which keeps the returned reference valid while the test runs on.
  engine::SceneObject& Find(const std::string& path) {
    const auto slash = path.find('/');
    for (engine::SceneObject* root : harness.scene().GetRootObjects()) {
      if (root->name() == path) return *root;
      if (slash != std::string::npos && root->name() == path.substr(0, slash)) {
        if (engine::Transform* found = root->transform().Find(path.substr(slash + 1))) return found->sceneObject();
      }
    }
    ADD_FAILURE() << "no " << path;
    return harness.scene().CreateObject("missing");
  }
  void LoadScenario() {
    RegisterVrTypes(engine::TypeRegistry::Current());
    std::string error;
    // In a helper, a failed ASSERT leaves just the helper; the calling test still goes on after
    // it.
    ASSERT_TRUE(engine::SceneFile::Load(std::string(VR_SCENES_DIR) + "/ScenarioActivities.json", harness.scene(), error))
        << error;
    harness.AdvanceTime(0.5);
  }
  // Looks the board up anew on each call, so it also finds the right one after a test has
  // destroyed the scene and loaded it again.
  ActivitySign& Board() { return *Find("Board").GetComponent<ActivitySign>(); }
  // Lists the active buttons in the fixed order Back, Next, Submit, separated by spaces, so one
  // string comparison covers shown and hidden buttons alike. With none active the result is empty.
  std::string Buttons() {
    std::string shown;
    for (const char* name : {"Back", "Next", "Submit"}) {
      if (Find(std::string("Board/") + name).activeSelf()) shown += std::string(shown.empty() ? "" : " ") + name;
    }
    return shown;
  }
};

// The steps share one game manager and depend on their order. ANSWERING leaves the lock as it was:
// after the snap point it stays locked, while after CARRYING, which releases the lock, the same
// call leaves the player free.
TEST_F(ScenarioLogicTest, TheGameStateSetsTheMovementLock) {
  auto& game = harness.scene().CreateObject("Game").AddComponent<EquipmentsGameManager>();
  harness.Step();
  std::vector<VantelGamesState> raised;
  game.GameStateChanged.AddListener([&](VantelGamesState s) { raised.push_back(s); });
  const struct {
    const char* step;
    std::function<void()> run;
    VantelGamesState state;
    bool locked;
  } steps[] = {
      {"a tutorial panel", [&] { game.OnTutorialStarted(nullptr); }, VantelGamesState::TUTORIAL, true},
      {"the tutorial ends", [&] { game.OnTutorialFinished(); }, VantelGamesState::FREE, false},
      {"at a board's snap point", [&] { game.OnSnapPoint(); }, VantelGamesState::ANSWERING, true},
      {"answering again keeps the lock", [&] { game.SetState(VantelGamesState::ANSWERING); }, VantelGamesState::ANSWERING, true},
      {"carrying", [&] { game.SetState(VantelGamesState::CARRYING); }, VantelGamesState::CARRYING, false},
      {"answering after a drop is free", [&] { game.SetState(VantelGamesState::ANSWERING); }, VantelGamesState::ANSWERING, false},
  };
  for (const auto& s : steps) {
    s.run();
    EXPECT_EQ(game.CurrentState(), s.state) << s.step;
    EXPECT_EQ(Controls::TeleportController::Disabled(), s.locked) << s.step;
    EXPECT_EQ(FirstPerson::FirstPersonCommonsController::Disabled(), s.locked) << s.step;
  }
  // Each of the six steps raises the event once, including the fourth, which sets ANSWERING while
  // the state is already ANSWERING.
  EXPECT_EQ(raised.size(), 6u) << "every SetState raises, also without a change";
}

// Covers how rows become questions. "FARM" matches "farm" regardless of case, and "Other" is
// skipped because the scene does not name it. q1 links to q2 and so gets two rows, while q2 with
// the link "Null" gets one. The repeated q1 and q2 rows add no question. "bad" has three cells and
// fails, and "Upper" is looked up as "upper", which no row carries.
TEST_F(ScenarioLogicTest, QuestionsAreBuiltFromTheSheetsTheSceneNames) {
  auto& reader = Sheets({{"FARM", {{"id"}, {"q1", "q2", "Milk?", "Cow", "Hen"}, {"q1", "", "Again"}, {"q2", "Null", "Crate?", "Shelf"},
                                   {"q2"}, {"bad", "", "No answer"}, {"Upper", "", "Never found", "x"}}},
                         {"Other", {{"id"}, {"o1", "", "Elsewhere", "y"}}}});
  auto& game = harness.scene().CreateObject("Game").AddComponent<VantelGameManager>();
  game.sheetNames = {"farm", "missing"};
  harness.Step();
  std::size_t announced = 0;
  game.GoogleSheetActivitiesLoaded.AddListener([&](auto list) { announced = list.size(); });
  game.OnSpreadsheetDownloaded(reader.spreadSheet);
  std::vector<std::string> ids;
  for (const auto& q : game.questions) ids.push_back(q->QuestionId() + ":" + std::to_string(q->Data().size()));
  EXPECT_EQ(ids, (std::vector<std::string>{"q1:2", "q2:1"})) << "each id once, built from its first row";
  EXPECT_EQ(announced, 2u);
  // The answer is the fourth cell of each row: "Cow" from q1 and "Shelf" from the linked q2.
  EXPECT_EQ(game.questions[0]->Corrects(), (std::vector<std::string>{"Cow", "Shelf"}));
  EXPECT_TRUE(harness.Log().Contains("Row bad has no answer"));
  EXPECT_TRUE(harness.Log().Contains("No row upper in sheet farm"));
}

TEST_F(ScenarioLogicTest, ABoardShowsItsButtonsByPage) {
  LoadScenario();
  auto& reader = Sheets({{"farm", {{"id"}, {"one", "", "Only", "A", "B"}, {"p1", "p2", "1", "A"}, {"p2", "p3", "2", "B"},
                                   {"p3", "", "3", "C"}}}});
  Board().SetQuestionData(std::make_shared<VantelQuestion>("farm", "one", reader));
  // A single page is both first and last, so there is nothing to page through and Submit shows at
  // once.
  EXPECT_EQ(Buttons(), "Submit");
  // Clears the whole scene so that the second half starts with a fresh board. The object holding
  // the first reader is cleared too, which is why another reader is built below.
  for (engine::SceneObject* root : harness.scene().GetRootObjects()) engine::DestroyImmediate(*root);
  LoadScenario();
  auto& three = Sheets({{"farm", {{"id"}, {"p1", "p2", "1", "A"}, {"p2", "p3", "2", "B"}, {"p3", "", "3", "C"}}}});
  Board().SetQuestionData(std::make_shared<VantelQuestion>("farm", "p1", three));
  EXPECT_EQ(Buttons(), "Next");
  Board().OnNextButton();
  EXPECT_EQ(Buttons(), "Back Next");
  Board().OnNextButton();
  EXPECT_EQ(Buttons(), "Back Submit");
  // Two presses lead from the third page back to the first; the third press must change nothing.
  Board().OnBackButton();
  Board().OnBackButton();
  Board().OnBackButton();
  EXPECT_EQ(Buttons(), "Next") << "nothing before the first page";
  Board().hideButtons = true;
  Board().CheckVisibleButtons();
  EXPECT_EQ(Buttons(), "");
}

// Walks one board through an incomplete, a wrong and an accepted submit. The chain p1, p2 gives
// two pages whose accepted answers are "Cow" and "Shelf".
TEST_F(ScenarioLogicTest, ASubmitJudgesEveryPageAgainstAllTheBoardsAnswers) {
  LoadScenario();
  auto& reader = Sheets({{"farm", {{"id"}, {"p1", "p2", "Milk?", "Cow", "Hen"}, {"p2", "", "Crate?", "Shelf", "Floor"}}}});
  Board().SetQuestionData(std::make_shared<VantelQuestion>("farm", "p1", reader));
  int sent = 0;
  QuestsSystem::QuestsManager::Instance()->ActionSent.AddListener([&](auto) { ++sent; });
  // Page and option both count from 0, so pick(1, 1) chooses "Floor" on the second page.
  auto pick = [&](int page, int option) {
    Board().PagesList().at(page)->OptionButtons().at(option)->toggle->SetIsOn(true);
  };
  pick(0, 0);
  Board().OnSubmitButton();
  EXPECT_TRUE(harness.Log().Contains("Some questions were left unanswered"));
  EXPECT_FALSE(Board().PagesList()[0]->OptionButtons()[0]->correctOverlay->activeSelf()) << "nothing marked";
  pick(1, 1);
  Board().OnSubmitButton();
  EXPECT_TRUE(harness.Log().Contains("Some answers are wrong! UI side"));
  EXPECT_EQ(sent, 0);
  // The second page answered with the first page's answer: accepted, as every page is judged by all answers.
  Board().PagesList()[1]->OptionButtons()[0]->questionText->SetText("Cow");
  pick(1, 0);
  Board().OnSubmitButton();
  // One action is sent for the whole board, not one for each of its two pages.
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(Board().ballPivot->IsOpened());
  EXPECT_FALSE(Find("Board/Submit").activeSelf());
}

// Runs three panels, of which just the middle one is mandatory, for a user who has already
// finished the tutorial. The first is skipped, the second shows and puts the game in TUTORIAL, and
// closing it skips the third and sets the game to FREE.
TEST_F(ScenarioLogicTest, AUserWhoFinishedTheTutorialSeesOnlyItsMandatoryPanels) {
  auto& game = harness.scene().CreateObject("Game").AddComponent<VantelGameManager>();
  engine::SceneObject& holder = harness.scene().CreateObject("Tutorial");
  // The holder stays inactive until the panel list is filled, so the tutorial manager becomes
  // active with its complete list.
  holder.SetActive(false);
  auto& tutorial = holder.AddComponent<VantelTutorialManager>();
  std::vector<VantelTutorialUI*> panels;
  for (bool mandatory : {false, true, false}) {
    auto& panel = harness.scene().CreateObject("Panel").AddComponent<VantelTutorialUI>();
    panel.isMandatory = mandatory;
    tutorial.tutorials.emplace_back(&panel);
    panels.push_back(&panel);
  }
  holder.SetActive(true);
  harness.Step();
  game.OnTutorialAlreadyDone(true);
  EXPECT_FALSE(panels[0]->sceneObject().activeSelf());
  EXPECT_TRUE(panels[1]->sceneObject().activeSelf());
  EXPECT_EQ(game.CurrentState(), VantelGamesState::TUTORIAL);
  panels[1]->OnDonePressed();
  EXPECT_FALSE(panels[2]->sceneObject().activeSelf());
  EXPECT_TRUE(tutorial.tutorialsDone);
  EXPECT_EQ(game.CurrentState(), VantelGamesState::FREE);

  // Later in the same scene (a reset) no panel shows; a panel outside the list ends the sequence.
  game.OnTutorialAlreadyDone(false);
  for (auto* panel : panels) EXPECT_FALSE(panel->sceneObject().activeSelf());
  // Cleared by hand so that the last check proves the stray panel ended the sequence, not the
  // earlier run.
  tutorial.tutorialsDone = false;
  auto& stray = harness.scene().CreateObject("Stray").AddComponent<VantelTutorialUI>();
  tutorial.OnTutorialDone(&stray);
  EXPECT_TRUE(harness.Log().Contains("Error: could not find this tutorial index!! finishing tutorials"));
  EXPECT_TRUE(tutorial.tutorialsDone);
}

}  // namespace
}  // namespace KestrionCommons::Vr
