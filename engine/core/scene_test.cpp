/*
 * Runs scene loads, unloads, searches and active-scene changes against an engine driven by a
 * harness. The builders registered in SetUp each make one object whose component writes its Awake
 * and OnDestroy to a shared journal, so comparing the journal with a literal list checks both what
 * happened and in which order. LoadScene and UnloadScene take effect during harness.Step(), while
 * LoadSceneNow and SetActiveScene have done their work when they return. Tests clear the journal
 * after their setup so that only the step under test is compared.
 */
#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes its own creation and destruction to a journal it does not own. The entries start with the
// name of the object it sits on, as in "MainObject.Awake".
class Traced : public Component {
 public:
  explicit Traced(Journal* journal) : journal_(journal) {}

 protected:
  void Awake() override { journal_->push_back(name() + ".Awake"); }
  void OnDestroy() override { journal_->push_back(name() + ".OnDestroy"); }

 private:
  Journal* journal_;
};

// Has no behaviour of its own. The registered builders never add one, so a search by this type
// finds only what the test itself attached.
class Marker : public Component {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Main", "Loader", "Extra"}) {
      // The capture turns the name into a std::string because name + "Object" needs one: "Main"
      // gives "MainObject". The builder also holds this, so it may only run while the fixture
      // lives.
      SceneManager::RegisterBuilder(name, [this, name = std::string(name)](Scene& scene) {
        scene.CreateObject(name + "Object").AddComponent<Traced>(&journal);
      });
    }
  }

  std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (Scene* scene : SceneManager::LoadedScenes()) names.push_back(scene->name());
    return names;
  }

  Journal journal;  // outlives the engine, whose shutdown still writes to it
  // Must stay declared below the journal: members are destroyed in reverse order, so the engine
  // goes first and can still write its last entries.
  testing_support::EngineHarness harness;
};

TEST_F(SceneTest, SingleLoadDestroysTheOldObjectsBeforeTheNewSceneAwakes) {
  // The Ref turns false once its component is destroyed, which the check after the step relies on.
  // Clearing the journal next drops the entry for Old's own Awake.
  Ref<Traced> old(harness.scene().CreateObject("Old").AddComponent<Traced>(&journal));
  journal.clear();
  SceneManager::LoadScene("Main");
  EXPECT_TRUE(journal.empty()) << "a load waits for the frame's scene stage";
  harness.Step();
  EXPECT_EQ(journal, (Journal{"Old.OnDestroy", "MainObject.Awake"}));
  EXPECT_FALSE(old);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
  // "Test" is the scene the harness starts with, and a single load removes it too.
  EXPECT_EQ(SceneManager::GetSceneByName("Test"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
  std::vector<std::pair<std::string, LoadSceneMode>> loaded;
  SceneManager::AddSceneLoaded([&](Scene& scene, LoadSceneMode mode) { loaded.emplace_back(scene.name(), mode); });
  Scene& main = SceneManager::LoadSceneNow("Main");
  Scene& extra = SceneManager::LoadSceneNow("Extra", LoadSceneMode::Additive);
  EXPECT_EQ(&SceneManager::GetActiveScene(), &main);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "Extra"}));
  EXPECT_EQ(extra.GetRootObjects().at(0)->scene(), &extra);
  EXPECT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1], std::make_pair(std::string("Extra"), LoadSceneMode::Additive));
  journal.clear();
  SceneManager::UnloadScene("Extra");
  harness.Step();
  // MainObject is missing from the list, which shows that the unload left the other scene's
  // objects alone.
  EXPECT_EQ(journal, (Journal{"ExtraObject.OnDestroy"}));
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurvive) {
  auto& keeper = harness.scene().CreateObject("Keeper");
  auto& child = keeper.CreateChild("Child");
  child.AddComponent<Marker>();
  // Called on the child, yet the whole tree moves: the checks below find both the root and the
  // child in the kept scene. Two single loads follow, so surviving just one is not enough.
  DontDestroyOnLoad(child);
  Ref<SceneObject> kept(keeper);
  SceneManager::LoadSceneNow("Main");
  SceneManager::LoadSceneNow("Loader");
  // An ASSERT, because the next lines dereference the reference.
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->scene()->name(), "DontDestroyOnLoad");
  EXPECT_EQ(child.scene(), kept->scene());
  // The search by type still reaches the kept scene, although the list of loaded scenes leaves it
  // out.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Loader"}));
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  harness.scene().CreateObject("Stays");
  SceneManager::LoadScene("Nowhere");
  harness.Step();
  EXPECT_TRUE(harness.Log().Contains("Nowhere"));
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Test"}));
  EXPECT_EQ(harness.scene().rootCount(), 1);
}

TEST_F(SceneTest, SearchesReachInactiveObjectsOnlyWhenAsked) {
  auto& root = harness.scene().CreateObject("Root");
  auto& hidden = root.CreateChild("Hidden");
  hidden.SetActive(false);
  // Deep is switched on itself and is inactive only through its parent, so this covers the
  // hierarchy flag and not just the object's own.
  auto& deep = hidden.CreateChild("Deep");
  Marker& inactiveMarker = deep.AddComponent<Marker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(FindInScene<Marker>(harness.scene(), true), &inactiveMarker);
  Marker& activeMarker = root.CreateChild("Visible").AddComponent<Marker>();
  EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{&activeMarker}));
  // Depth first in sibling order: Hidden was created before Visible, so the marker below it comes
  // first.
  EXPECT_EQ(FindObjectsOfType<Marker>(true), (std::vector<Marker*>{&inactiveMarker, &activeMarker}));
  Scene& other = SceneManager::CreateScene("Other");
  Marker& elsewhere = other.CreateObject("Elsewhere").AddComponent<Marker>();
  // The two are the active marker under Root and the one in Other; the inactive one is still left
  // out.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(FindInScene<Marker>(other, false), &elsewhere);
}

TEST_F(SceneTest, UnloadingTheActiveScenePicksAnotherLoadedOne) {
  Scene& extra = SceneManager::LoadSceneNow("Extra", LoadSceneMode::Additive);
  // Test is still the active scene here because the load above was additive. Unloading it leaves
  // Extra as the only candidate.
  SceneManager::UnloadScene("Test");
  harness.Step();
  EXPECT_EQ(&SceneManager::GetActiveScene(), &extra);
  SceneManager::UnloadScene("Missing");
  harness.Step();
  EXPECT_TRUE(harness.Log().Contains("Missing"));
}

// Each change of the active scene is announced once, with the scene it left (none when that one is gone).
TEST_F(SceneTest, ActiveSceneChangesAreAnnouncedOnceEach) {
  SceneManager::activeSceneChanged().AddListener([this](Scene* previous, Scene& active) {
    journal.push_back("changed " + (previous ? previous->name() : std::string("none")) + " -> " + active.name());
  });
  SceneManager::AddSceneLoaded([this](Scene& scene, LoadSceneMode) { journal.push_back("loaded " + scene.name()); });

  SceneManager::LoadScene("Main");
  harness.Step();
  // The previous scene is reported as none since Test was already destroyed when the change was
  // announced. Test held no Traced component, so no OnDestroy entry comes first.
  EXPECT_EQ(journal, (Journal{"MainObject.Awake", "changed none -> Main", "loaded Main"}))
      << "after the build, before the scene-loaded listeners; the old scene is gone";

  journal.clear();
  Scene& extra = SceneManager::LoadSceneNow("Extra", LoadSceneMode::Additive);
  EXPECT_EQ(journal, (Journal{"ExtraObject.Awake", "loaded Extra"})) << "an additive load keeps the active scene";

  journal.clear();
  SceneManager::SetActiveScene(extra);
  EXPECT_EQ(journal, (Journal{"changed Main -> Extra"})) << "at once";
  SceneManager::SetActiveScene(extra);
  EXPECT_EQ(journal.size(), 1u) << "the same scene again is no change";

  journal.clear();
  SceneManager::UnloadScene("Extra");
  harness.Step();
  // Extra was active and is gone before Main takes over, so the listener gets a null previous
  // scene, unlike the direct switch above, which names Main.
  EXPECT_EQ(journal, (Journal{"ExtraObject.OnDestroy", "changed none -> Main"}));

  journal.clear();
  // Gives the coming single load two scenes to tear down. Main is active and goes first, so Loader
  // could briefly become active, and that must not be announced.
  SceneManager::LoadSceneNow("Loader", LoadSceneMode::Additive);
  SceneManager::LoadScene("Extra");
  harness.Step();
  EXPECT_EQ(journal, (Journal{"LoaderObject.Awake", "loaded Loader", "MainObject.OnDestroy", "LoaderObject.OnDestroy",
                              "ExtraObject.Awake", "changed none -> Extra", "loaded Extra"}))
      << "a single load announces only the new scene, not the old ones it passes through";
}

TEST_F(SceneTest, ActiveSceneListenersOfDestroyedOwnersAreDropped) {
  Ref<Marker> owner(harness.scene().CreateObject("Owner").AddComponent<Marker>());
  int calls = 0;
  // The bound listener adds 1 and the free one adds 10, so the total tells which of them ran: 11
  // means each ran once.
  SceneManager::activeSceneChanged().AddListener(*owner, [&](Scene*, Scene&) { ++calls; });
  const auto id = SceneManager::activeSceneChanged().AddListener([&](Scene*, Scene&) { calls += 10; });
  SceneManager::SetActiveScene(SceneManager::CreateScene("Other"));
  EXPECT_EQ(calls, 11);
  // Destroying the owner drops the first listener and the id removes the second, so the switch
  // back to Test must leave the count at 11.
  DestroyImmediate(*owner);
  SceneManager::activeSceneChanged().RemoveListener(id);
  SceneManager::SetActiveScene(*SceneManager::GetSceneByName("Test"));
  EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace engine
