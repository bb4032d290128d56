/*
 * Checks how scene names are derived and how the scene manager template loads, unloads and guards
 * its single instance. The fixture registers three build scenes and creates a manager, but the
 * manager knows none of them until its start routine has waited a tenth of a second. Tests that
 * load scenes therefore advance time first. Static manager state outlives a test, so SetUp resets
 * it.
 */
#include "playback/scene_manager_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "playback/scene_manager_base_scenes.h"
#include "testing/engine_harness.h"

namespace {

using KestrionCommons::Utils::BuildScenes;
using KestrionCommons::Utils::KestrionScenesManager;

// Passing itself as the template argument gives this class its own copy of the static instance,
// scene list and flags.
class TestScenesManager : public KestrionScenesManager<TestScenesManager> {};

TEST(BuildSceneNames, AreFileNamesWithoutFolderAndExtension) {
  // Only the full ".scene.json" ending is removed as a whole; otherwise just the last extension
  // goes, so "Two.parts.json" keeps "Two.parts".
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"scenes/Main.scene.json", "Main"}, {"Loader.unity", "Loader"}, {"a/b/Farm", "Farm"},
               {"x/.scene.json", ".scene"}, {"Two.parts.json", "Two.parts"}};
  for (const auto& c : cases) EXPECT_EQ(BuildScenes::SceneNameOf(c.path), c.name) << c.path;
}

// A build of "Main" then "Loader" (built in code) and "Ghost", whose scene file is missing.
class ScenesManagerBase : public ::testing::Test {
 protected:
  void SetUp() override {
    TestScenesManager::buildScenes.reset();  // class state, shared by the cases of one process
    TestScenesManager::currentScene.clear();
    TestScenesManager::firstLoad = true;
    auto& build = BuildScenes::Current();
    build.Add("scenes/Main.scene.json", [](engine::Scene& s) { s.CreateObject("Menu"); });
    build.Add("scenes/Loader.scene.json", [](engine::Scene& s) { s.CreateObject("LoaderScreen"); });
    // Registering records only the path and name, so Ghost is a known scene although building it
    // fails.
    build.Add(harness.dataFolder() / "Ghost.scene.json");
    manager = &harness.scene().CreateObject("Scenes").AddComponent<TestScenesManager>();
    // Runs the manager's Start, whose routine is then still waiting; buildScenes stays unset until
    // a test advances time.
    harness.Step();  // scene start
  }
  int Logged(const std::string& line) {
    int n = 0;
    for (const auto& l : harness.Log().Lines()) n += l.text == line;
    return n;
  }

  testing_support::EngineHarness harness;
  TestScenesManager* manager = nullptr;
};

TEST_F(ScenesManagerBase, ReadsTheBuildATenthOfASecondAfterSceneStartAndFindsNothingBefore) {
  EXPECT_FALSE(TestScenesManager::buildScenes);
  // With no scene list yet, both calls return before they touch currentScene or firstLoad, and
  // nothing is queued for the step below.
  manager->LoadAdditiveAsync("Loader");
  manager->LoadNextScene("Main");
  harness.Step();
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Loader"), nullptr);
  EXPECT_EQ(TestScenesManager::currentScene, "");
  EXPECT_TRUE(TestScenesManager::firstLoad);

  harness.AdvanceTime(0.1);
  ASSERT_TRUE(TestScenesManager::buildScenes);
  EXPECT_EQ(*TestScenesManager::buildScenes, (std::vector<std::string>{"Main", "Loader", "Ghost"}));
  EXPECT_EQ(TestScenesManager::Instance(), manager);
  // Two different kinds of nothing: "main" differs in case and is not in the build, giving an
  // empty optional, while "Loader" is in the build but not loaded, giving an optional that holds
  // null.
  EXPECT_EQ(TestScenesManager::FindSceneInBuild("main"), std::nullopt);
  EXPECT_EQ(TestScenesManager::FindSceneInBuild("Loader"), std::optional<engine::Scene*>(nullptr));
}

TEST_F(ScenesManagerBase, AdditiveLoadsReportWhenDoneAndLeaveFirstLoadSet) {
  harness.AdvanceTime(0.1);
  // Wrong case, so this is ignored; had it been accepted, firstLoad would be false at the end of
  // the test.
  manager->LoadNextScene("main");
  manager->LoadAdditiveAsync("Loader");
  // The name changes at the request, while the log line waits for completion.
  EXPECT_EQ(TestScenesManager::currentScene, "Loader");
  EXPECT_EQ(Logged("Loaded scene successfully Loader"), 0);
  harness.Step();
  engine::Scene* loader = engine::SceneManager::GetSceneByName("Loader");
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(TestScenesManager::FindSceneInBuild("Loader"), std::optional<engine::Scene*>(loader));
  EXPECT_EQ(Logged("Loaded scene successfully Loader"), 1);

  // A scene that cannot be built still completes; the handler runs once per load.
  manager->LoadAdditiveAsync("Ghost");
  // Extra steps give a handler that stayed attached the chance to log a second time.
  harness.Step(3);
  EXPECT_EQ(Logged("Loaded scene successfully Ghost"), 1);
  EXPECT_EQ(Logged("Loaded scene successfully Loader"), 1);
  EXPECT_TRUE(TestScenesManager::firstLoad);
  EXPECT_EQ(&manager->GetActiveScene(), &harness.scene());

  // The returned pointer keeps the operation alive after BuildScenes drops it, so its state can be
  // checked below.
  auto unload = BuildScenes::Current().UnloadSceneAsync("Loader");
  unload->completed.AddListener(manager, &TestScenesManager::OnUnloadFinished);
  // Requesting an unload leaves currentScene alone; it still names the last load until
  // OnUnloadFinished clears it.
  EXPECT_EQ(TestScenesManager::currentScene, "Ghost");
  harness.Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(TestScenesManager::currentScene, "");
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Loader"), nullptr);
  // The handler detached itself from the event while that event was being invoked.
  EXPECT_EQ(unload->completed.ListenerCount(), 0u);
}

TEST_F(ScenesManagerBase, LoadNextSceneReplacesTheScenesAndClearsFirstLoadForGood) {
  harness.AdvanceTime(0.1);
  manager->LoadNextScene("Main");
  EXPECT_FALSE(TestScenesManager::firstLoad);
  EXPECT_EQ(TestScenesManager::currentScene, "Main");
  harness.Step();
  // Single mode also removes the fixture's own scene, so `manager` dangles from here on and only
  // static members may be used.
  ASSERT_EQ(engine::SceneManager::LoadedScenes().size(), 1u);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(TestScenesManager::Instance(), nullptr);  // the manager's scene went
  EXPECT_FALSE(TestScenesManager::firstLoad);
}

TEST_F(ScenesManagerBase, ASecondManagerLosesItsObjectSilently) {
  auto& second = harness.scene().CreateObject("Second");
  // A Ref can report that its object is gone, whereas the plain reference `second` must not be
  // used after the step.
  const engine::Ref<engine::SceneObject> secondRef(second);
  // Cleared so that the final check sees only what the second manager's arrival logs.
  harness.Log().Clear();
  second.AddComponent<TestScenesManager>();
  harness.Step();
  EXPECT_FALSE(secondRef.IsAlive());
  EXPECT_EQ(TestScenesManager::Instance(), manager);
  EXPECT_TRUE(harness.Log().Lines().empty()) << harness.Log().Joined();
}

}  // namespace
