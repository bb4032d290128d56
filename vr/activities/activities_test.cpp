/*
 * Tests question boards, carried objects, question chains, the quest reset, the tutorial and the
 * return to the menu without a backend. The fixture loads the scenario scene, finds components by
 * the name of their root object and builds question sheets in memory. Tests then call the handlers
 * directly instead of sending input, and check component state, events and the log. Some of the
 * state involved is static and is cleared around the tests so that none of it carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/spreadsheets/google_sheet_vantel.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/scene_manager_base_scenes.h"
#include "testing/engine_harness.h"
#include "vr/activities/boards/activity_sign.h"
#include "vr/activities/carry/activity_drop.h"
#include "vr/activities/carry/ui_activities_manager.h"
#include "vr/activities/game/vantel_game_manager.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/activities/status/activity_status_menu.h"
#include "vr/activities/tutorial/vantel_tutorial.h"
#include "vr/testing/vr_test_world.h"
#include "vr/vr_types.h"

namespace KestrionCommons::Vr {
namespace {

using GoogleSheets::Connection::GoogleSheetVantelVRManager;
using GoogleSheets::Model::Row;
using Vantel::Scenarios::VantelGameManager;
using Vantel::Scenarios::VantelGamesState;
using Vantel::Scenarios::VantelQuestion;

// The demo's scenario scene with its activities, without backend: no user, no question sheet.
class ActivityMends : public vr_test::VrTest {
 protected:
  // The event is static and its listeners can outlive a test, so it is emptied both before and
  // after; the listener count checked below depends on that.
  ActivityMends() { ActivityStatusMenu::ResetQuests.RemoveAllListeners(); }
  ~ActivityMends() override { ActivityStatusMenu::ResetQuests.RemoveAllListeners(); }

  // The types are registered before the load so that the scene file can name them, and the time
  // advanced afterwards lets the components start. A failed assertion leaves only this helper, not
  // the test that called it.
  void LoadScenario() {
    RegisterVrTypes(engine::TypeRegistry::Current());
    std::string error;
    ASSERT_TRUE(engine::SceneFile::Load(std::string(VR_SCENES_DIR) + "/ScenarioActivities.json", harness.scene(), error))
        << error;
    harness.AdvanceTime(0.5);
  }
  // Searches root objects only, in the harness's scene unless another is given, and takes the
  // first with that name. That root must carry a T, as the component is dereferenced unchecked. A
  // missing root throws, because there is no object to return a reference to.
  template <class T>
  T& In(const std::string& root, engine::Scene* scene = nullptr) {
    for (engine::SceneObject* object : (scene ? *scene : harness.scene()).GetRootObjects()) {
      if (object->name() == root) return *object->GetComponent<T>();
    }
    ADD_FAILURE() << "no " << root;
    throw std::runtime_error("no " + root);
  }
  // A question reader holding these sheets as if downloaded.
  GoogleSheetVantelVRManager& Sheets(const std::vector<std::pair<std::string, std::vector<Row>>>& sheets) {
    engine::SceneObject& object = harness.scene().CreateObject("Sheets");
    // The object is inactive before the reader is added, and the sheets are then filled in by
    // hand.
    object.SetActive(false);
    auto& reader = object.AddComponent<GoogleSheetVantelVRManager>();
    reader.spreadSheet = std::make_shared<GoogleSheets::Model::SpreadSheet>();
    auto& list = reader.spreadSheet->Sheets.emplace();
    for (const auto& [title, rows] : sheets) {
      auto sheet = std::make_shared<GoogleSheets::Model::Sheet>();
      sheet->Properties.emplace().Title = title;
      sheet->Values.emplace().Values = rows;
      list.push_back(sheet);
    }
    return reader;
  }
};

TEST_F(ActivityMends, ABoardWithoutItsQuestionRefusesASubmit) {
  LoadScenario();
  auto& board = In<ActivitySign>("Board");
  ASSERT_EQ(board.ActivityData(), nullptr);
  int sent = 0;
  QuestsSystem::QuestsManager::Instance()->ActionSent.AddListener([&](auto) { ++sent; });
  board.OnSubmitButton();
  // The game manager's handler is a second way to submit, so it has to refuse the board as well.
  VantelGameManager::Instance()->OnSubmitButton(board);
  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(harness.Log().Contains("This board has no question yet"));
  EXPECT_FALSE(board.ballPivot->IsOpened());
  EXPECT_FALSE(In<ActivityDrop>("Crate").grabbable()->Enabled());
}

TEST_F(ActivityMends, AResetObjectCanBeCarriedAgain) {
  LoadScenario();
  auto& drop = In<ActivityDrop>("Crate");
  // Completing switches the grabbable off; Reset must undo that, clear the solved mark and leave
  // the crate at its expected place.
  drop.SetCompleted();
  EXPECT_FALSE(drop.grabbable()->enabled()) << "placed from stored progress, it stays put";
  drop.Reset();
  EXPECT_TRUE(drop.grabbable()->enabled());
  EXPECT_FALSE(drop.grabbable()->Solved());
  vr_test::ExpectNear(drop.transform().position(), {0.5f, 1, 5.5f});
}

TEST_F(ActivityMends, AQuestionChainStopsAtARowTakenAndAtTheCap) {
  // The first row holds the column names. Each "long" row leads to the next, and the last names
  // "long20", which has no row. The two "loop" rows lead to each other, the way back written in
  // capitals.
  std::vector<Row> rows{{"id", "next"}};
  for (int i = 0; i < 20; ++i) {
    rows.push_back({"long" + std::to_string(i), "long" + std::to_string(i + 1), "Page", "Right"});
  }
  rows.push_back({"loop1", "loop2", "One", "A"});
  rows.push_back({"loop2", "LOOP1", "Two", "B"});
  auto& reader = Sheets({{"farm", rows}});
  const struct {
    const char* id;
    // The "long" chain has 20 rows, so kMaxRows must stay below 20 for this case to show the cap
    // rather than the end of the data.
    std::size_t pages;
  } cases[] = {{"loop1", 2}, {"long0", VantelQuestion::kMaxRows}};
  for (const auto& c : cases) {
    VantelQuestion question("farm", c.id, reader);
    EXPECT_EQ(question.Data().size(), c.pages) << c.id;
    EXPECT_EQ(question.Corrects().size(), c.pages) << c.id;
  }
}

TEST_F(ActivityMends, TheResetOfAnEarlierScenarioSceneReachesOnlyLiveManagers) {
  engine::SceneObject& old = harness.scene().CreateObject("Earlier");
  old.AddComponent<UIActivitiesManager>();
  // The step lets the first manager start before it is destroyed, so the count below shows whether
  // it left a listener behind.
  harness.Step();
  engine::DestroyImmediate(old);
  LoadScenario();
  // Loading may already have logged the same message, so the log is cleared to make the check
  // below see only the reset's own output.
  harness.Log().Clear();
  ActivityStatusMenu::ResetQuests.Invoke();
  EXPECT_EQ(ActivityStatusMenu::ResetQuests.ListenerCount(), 1u);
  EXPECT_TRUE(harness.Log().Contains("create quests")) << "the live manager reset the scenario";
}

TEST_F(ActivityMends, ASceneWithoutTutorialPanelsEndsTheTutorialAtOnce) {
  engine::SceneObject& object = harness.scene().CreateObject("Game");
  auto& game = object.AddComponent<VantelGameManager>();
  auto& tutorial = object.AddComponent<VantelTutorialManager>();
  harness.Step();
  game.SetState(VantelGamesState::TUTORIAL);
  // The answer false means that the tutorial still has to be played, yet with no panels to show it
  // must finish at once, free the game and leave teleporting enabled.
  game.OnTutorialAlreadyDone(false);
  EXPECT_TRUE(tutorial.tutorialsDone);
  EXPECT_EQ(game.CurrentState(), VantelGamesState::FREE);
  EXPECT_FALSE(Controls::TeleportController::Disabled());
}

TEST_F(ActivityMends, OptionsPastTheLettersAreNumbered) {
  LoadScenario();
  auto& page = *In<ActivitySign>("Board").currentQuestionPage;
  Row row{"many", "Null", "Pick one"};
  // The options follow the first three cells. With 17 of them, the first fifteen take letters and
  // the last two their position counted from one, 16 and 17.
  for (int i = 0; i < 17; ++i) row.push_back("option " + std::to_string(i));
  page.LoadQuestions(&row, engine::Color::white());
  std::string letters;
  for (ActivityOptionbutton* option : page.OptionButtons()) letters += option->titleLetter->text() + " ";
  EXPECT_EQ(letters, "A B C D E F G H I J K M N L N 16 17 ");
}

// "Main" with the app's scene manager, and the scenario opened additively beside it.
TEST_F(ActivityMends, TheWayBackToTheMenuUnloadsTheScenario) {
  // Both values are static, so they are set back to the state of a first start before the scenes
  // are registered.
  OrvoPlayerScenesManager::buildScenes.reset();
  OrvoPlayerScenesManager::firstLoad = true;
  auto& build = Utils::BuildScenes::Current();
  build.Add("Main.scene.json", [](engine::Scene& s) { s.CreateObject("Scenes").AddComponent<OrvoPlayerScenesManager>(); });
  build.Add("Loader.scene.json", [](engine::Scene& s) { s.CreateObject("LoaderScreen"); });
  // The scenario is registered as a function that fills the scene, so loading "Farm" reads the
  // JSON file at that moment.
  build.Add("Farm.scene.json", [](engine::Scene& s) {
    RegisterVrTypes(engine::TypeRegistry::Current());
    std::string error;
    EXPECT_TRUE(engine::SceneFile::Load(std::string(VR_SCENES_DIR) + "/ScenarioActivities.json", s, error)) << error;
  });
  engine::SceneManager::LoadSceneNow("Main");
  harness.AdvanceTime(0.3);
  // The additive load keeps Main open beside the scenario, which is the situation the return has
  // to resolve.
  engine::Scene& farm = engine::SceneManager::LoadSceneNow("Farm", engine::LoadSceneMode::Additive);
  engine::SceneManager::SetActiveScene(farm);
  harness.AdvanceTime(0.5);

  In<ActivityStatusMenu>("StatusMenu", &farm).OnReturnToMenu();
  // Gives the return time to run to its end. The farm reference must not be used after this, since
  // its scene is expected to be gone.
  harness.AdvanceTime(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Farm"), nullptr) << "the scenario no longer runs beside Main";
  OrvoPlayerScenesManager::buildScenes.reset();
}

}  // namespace
}  // namespace KestrionCommons::Vr
