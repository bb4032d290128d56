/*
 * Drives the scenes manager through returns, loader openings and scene starts on a simulated
 * clock, using tiny scenes built in code. The fixture loads "Main", keeps every manager that scene
 * creates, and lets enough time pass for a return to be accepted at once. OpenScenario then sets
 * up the state a return starts from, and the tests step to just before or just after a wait ends
 * to pin the order of events. Scene counts, active roots, the orientation and the log serve as
 * evidence.
 */
#include "playback/orvo_player_scenes_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/model/user.h"
#include "backend/user/user_controller.h"
#include "engine/input/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "playback/scene_manager_base_scenes.h"
#include "testing/engine_harness.h"

namespace {

using KestrionCommons::Utils::BuildScenes;
using engine::SceneManager;

// A scene that is not loaded gives false, just as one with a switched-off root does; a loaded
// scene without roots gives true.
bool RootsActive(const char* sceneName) {
  engine::Scene* scene = SceneManager::GetSceneByName(sceneName);
  if (!scene) return false;
  for (auto* root : scene->GetRootObjects()) {
    if (!root->activeSelf()) return false;
  }
  return true;
}

// Counts by name instead of asking whether the scene exists, so a scene loaded twice shows up as
// 2.
int Loaded(const char* sceneName) {
  int n = 0;
  for (auto* scene : SceneManager::LoadedScenes()) n += scene->name() == sceneName;
  return n;
}

// "Main" holds the menu and the manager; "Farm" stands for a scenario opened from a bundle, shown
// as the bundle manager leaves it: active, with the main scene's objects switched off.
class ScenesManagerReturn : public ::testing::Test {
 protected:
  void SetUp() override {
    // These two are static and would carry over from the test before, so they are reset before
    // "Main" is loaded and its manager wakes.
    OrvoPlayerScenesManager::buildScenes.reset();
    OrvoPlayerScenesManager::firstLoad = true;
    auto& build = BuildScenes::Current();
    build.Add("Main.scene.json", [this](engine::Scene& s) {
      engine::SceneObject& menu = s.CreateObject("Menu");
      s.CreateObject("Eye").AddComponent<engine::Camera>();  // untagged when the scenario opened
      engine::SceneObject& spare = menu.CreateChild("SpareEye");
      spare.AddComponent<engine::Camera>();
      spare.SetActive(false);
      // Runs on each load of "Main", so the list grows by one manager per load and its last entry
      // is the newest.
      managers.push_back(&s.CreateObject("Scenes").AddComponent<OrvoPlayerScenesManager>());
    });
    build.Add("Loader.scene.json", [](engine::Scene& s) { s.CreateObject("LoaderScreen"); });
    build.Add("Farm.scene.json", [](engine::Scene& s) { s.CreateObject("Cow"); });
    SceneManager::LoadSceneNow("Main");
    manager = managers.back();
    // Brings timer above the 0.2 s that Update demands, so a key press in a test is acted on in
    // the next frame.
    harness.AdvanceTime(0.3);
  }

  // Goes round openloadscene, so nothing is noted in keptOff_ here; a test that needs the note
  // must run openloadscene first, while "Main" is still active with its roots on.
  void OpenScenario() {
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::Scene& farm = SceneManager::LoadSceneNow("Farm", engine::LoadSceneMode::Additive);
    SceneManager::SetActiveScene(farm);
    for (auto* root : SceneManager::GetSceneByName("Main")->GetRootObjects()) root->SetActive(false);
  }

  testing_support::EngineHarness harness;
  std::vector<OrvoPlayerScenesManager*> managers;
  OrvoPlayerScenesManager* manager = nullptr;
};

TEST_F(ScenesManagerReturn, HoldingBackInAScenarioReturnsToMainOnce) {
  OpenScenario();
  EXPECT_EQ(OrvoPlayerScenesManager::Instance(), manager);
  engine::Input::state().PressKey(engine::KeyCode::Escape);
  harness.Step(2);
  EXPECT_TRUE(manager->loadersceneopen);
  EXPECT_EQ(manager->scenename, "Farm");
  EXPECT_EQ(Loaded("Loader"), 1);

  // Two frames and 1.8 s leave the routine just short of its 2 s wait, so the scenario must still
  // be showing; the next 0.25 s carries it past.
  harness.AdvanceTime(1.8);  // still held: every later frame is dropped
  EXPECT_EQ(Loaded("Loader"), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Farm");
  EXPECT_FALSE(RootsActive("Main"));

  harness.AdvanceTime(0.25);  // t = 2
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_TRUE(RootsActive("Main"));
  EXPECT_EQ(Loaded("Farm"), 0);
  EXPECT_EQ(Loaded("Loader"), 0);
  EXPECT_FALSE(manager->loadersceneopen);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  engine::Scene& main = *SceneManager::GetSceneByName("Main");
  // Roots come in order of creation: 0 is "Menu", with "SpareEye" as its first child, and 1 is
  // "Eye".
  EXPECT_EQ(main.GetRootObjects()[1]->tag, engine::Camera::kMainCameraTag) << "every active camera";
  EXPECT_EQ(main.GetRootObjects()[0]->transform().GetChild(0).sceneObject().tag, "") << "an inactive one is left alone";
  EXPECT_FALSE(harness.Log().Contains("remove loading"));
  // The message follows a further 0.5 s wait after the swap, at about 2.5 s in all, which is why
  // it was absent a moment ago.
  harness.AdvanceTime(0.5);
  EXPECT_TRUE(harness.Log().Contains("remove loading"));

  // Back in "Main" the key only restarts the wait.
  harness.AdvanceTime(3);
  // Escape is still down here, so Update keeps accepting it and stops at the check for "Main" each
  // time without starting a routine.
  EXPECT_EQ(Loaded("Loader"), 0);
  EXPECT_EQ(Loaded("Main"), 1);
  EXPECT_LT(manager->timer, 0.2f);
}

TEST_F(ScenesManagerReturn, ARequestFromCodeWaitsAFifthOfASecondAndIsDroppedWhileTheLoaderLoads) {
  harness.AdvanceTime(0.5);
  manager->gobacktoorvoplayer();  // in "Main": nothing but the timer
  harness.Step();
  EXPECT_FALSE(manager->backtomainclicked);
  EXPECT_LT(manager->timer, 0.1f);

  OpenScenario();
  manager->gobacktoorvoplayer();
  // timer was set back to nearly 0 by the request in "Main". At about 0.15 s the new request is
  // still waiting; 0.1 s more takes it over 0.2 s.
  harness.AdvanceTime(0.15);
  EXPECT_TRUE(manager->backtomainclicked);
  EXPECT_EQ(Loaded("Loader"), 0);
  harness.AdvanceTime(0.1);
  EXPECT_FALSE(manager->backtomainclicked);
  EXPECT_TRUE(manager->loadersceneopen);

  harness.AdvanceTime(0.5);
  manager->gobacktoorvoplayer();
  // The flag goes down although no return starts: loadersceneopen is still true from the first
  // request, which was accepted about half a second ago.
  harness.Step();
  EXPECT_FALSE(manager->backtomainclicked);
  harness.AdvanceTime(1.5);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(Loaded("Loader"), 0);
  harness.AdvanceTime(3);
  EXPECT_EQ(Loaded("Loader"), 0);
}

TEST_F(ScenesManagerReturn, TheReturnLeavesOffWhatWasOffWhenTheScenarioOpened) {
  engine::Scene& main = *SceneManager::GetSceneByName("Main");
  engine::SceneObject& templates = main.CreateObject("Templates");
  templates.SetActive(false);
  manager->StartRoutine(manager->openloadscene());  // the bundle manager opens a scenario from "Main"
  // openloadscene waits 2.5 s twice, so 5.1 s lets it finish. It noted "Templates" as off in its
  // first step, before OpenScenario switches off the other roots too.
  harness.AdvanceTime(5.1);
  OpenScenario();
  // openloadscene leaves the loader scene loaded, so the test removes it to let the return load
  // its own.
  SceneManager::UnloadScene("Loader");
  harness.Step();
  manager->gobacktoorvoplayer();
  harness.AdvanceTime(2.3);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Main");
  EXPECT_TRUE(main.GetRootObjects()[0]->activeSelf());
  EXPECT_FALSE(templates.activeSelf());
}

TEST_F(ScenesManagerReturn, WithoutAMainSceneToComeBackToTheActiveSceneStays) {
  SceneManager::LoadSceneNow("Farm");  // replaces "Main"; the manager is kept across loads
  ASSERT_EQ(SceneManager::GetSceneByName("Main"), nullptr);
  harness.AdvanceTime(0.3);
  engine::Input::state().PressKey(engine::KeyCode::Escape);
  harness.Step(2);
  // timer is set back before the search for "Main", so a low value proves that the press got that
  // far and was not merely ignored.
  EXPECT_LT(manager->timer, 0.1f) << "the key was acted on";
  // Longer than the 2 s after which a wrongly started return would have unloaded "Farm".
  harness.AdvanceTime(2.5);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Farm");
  EXPECT_TRUE(RootsActive("Farm"));
  EXPECT_EQ(Loaded("Loader"), 0);
}

TEST_F(ScenesManagerReturn, OpeningTheLoaderTwiceLoadsItOnce) {
  manager->StartRoutine(manager->openloadscene());
  // The first call has already set loadersceneopen, so this one ends without loading or waiting.
  manager->StartRoutine(manager->openloadscene());
  harness.Step();
  EXPECT_EQ(Loaded("Loader"), 1);
  harness.AdvanceTime(2.6);
  EXPECT_FALSE(manager->loadersceneopen);
  // With the flag down, the scene found by name is what prevents a second load. This path waits
  // 2.5 s once, so it still runs at 2.4 s and has ended at 2.6 s.
  auto again = manager->StartRoutine(manager->openloadscene());  // loaded already: only waits
  harness.AdvanceTime(2.4);
  EXPECT_TRUE(again.IsRunning());
  EXPECT_EQ(Loaded("Loader"), 1);
  harness.AdvanceTime(0.2);
  EXPECT_FALSE(again.IsRunning());
}

TEST_F(ScenesManagerReturn, SceneStartAnnouncesTheUserOnlyAfterALoadNextScene) {
  auto& users = harness.scene().CreateObject("Users");
  auto& controller = users.AddComponent<KestrionCommons::Controllers::UserController>();
  engine::DontDestroyOnLoad(users);
  harness.Step();
  controller.currentUser = std::make_shared<KestrionCommons::Firebase::Model::User>();
  int announced = 0;
  controller.OnUserSignIn.AddListener([&](std::shared_ptr<KestrionCommons::Firebase::Model::User> u) {
    EXPECT_EQ(u, controller.currentUser);
    ++announced;
  });
  harness.AdvanceTime(0.5);
  EXPECT_EQ(announced, 0);  // the first scene start saw firstLoad

  // Clears firstLoad and builds "Main" anew, so the new manager's SceneStart gets past its early
  // exit and announces the user.
  manager->LoadNextScene("Main");
  harness.AdvanceTime(0.2);
  EXPECT_FALSE(OrvoPlayerScenesManager::firstLoad);
  ASSERT_EQ(managers.size(), 2u);
  EXPECT_EQ(OrvoPlayerScenesManager::Instance(), managers.back());  // the last one created wins
  EXPECT_EQ(announced, 1);

  // skipLobby was never set on the new manager either, so both branches of SceneStart are passed
  // over.
  controller.currentUser.reset();  // nobody signed in and no lobby: nothing
  managers.back()->LoadNextScene("Main");
  harness.AdvanceTime(0.2);
  EXPECT_EQ(announced, 1);
}

}  // namespace
