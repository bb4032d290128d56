/*
 * Covers the singleton helpers of both namespaces and the delay helpers. The helpers differ in
 * what a duplicate loses, its component or its whole scene object, and in whether a component
 * already registered counts as its own duplicate. Registration slots are static references that
 * read as empty once their target is destroyed, so a test need not clear them by hand. Destroy
 * takes effect at a later step, which is why the tests call Step before they look for the loss.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/singleton_component.h"
#include "testing/engine_harness.h"

namespace {

namespace KU = KestrionCommons::Utils;
using KestrionCommons::Utils::Extensions::SceneComponentExtensions;

struct Store : KRCommonLib::SingletonComponent<Store> {};
struct Other : engine::Component {};

// Registers itself in Awake, which runs within AddComponent on an active object. The log can
// therefore be checked right after a second one is added.
struct Manager : engine::Component {
  static inline engine::Ref<Manager> instance;
  void Awake() override { KU::RegisterOrDestroyNewcomer(*this, instance, "Error: Attempt to create another instance of "); }
};

// Has no Awake of its own, so nothing is registered until the test calls makeSingleton.
struct Kept : engine::Component {
  static inline engine::Ref<Kept> instance;
  bool keep = false;
};

struct Theme : KRCommonLib::SingletonAsset<Theme> {
  // OnEnable is protected in the base; this public wrapper lets the test run it at a chosen
  // moment.
  void Loaded() { OnEnable(); }  // what the asset loader calls
};

TEST(SingletonComponent, SecondLosesOnlyItsComponent) {
  testing_support::EngineHarness h;
  auto& first = h.scene().CreateObject("first").AddComponent<Store>();
  auto& loserObject = h.scene().CreateObject("second");
  // A bystander on the losing object: it has to survive when the duplicate Store is removed.
  loserObject.AddComponent<Other>();
  loserObject.AddComponent<Store>();
  h.Step();
  EXPECT_EQ(Store::Instance(), &first);
  EXPECT_EQ(loserObject.GetComponent<Store>(), nullptr);
  EXPECT_NE(loserObject.GetComponent<Other>(), nullptr);
}

TEST(SingletonComponent, InstanceFindsAnInactiveOneWhenNoneRegistered) {
  testing_support::EngineHarness h;
  auto& parent = h.scene().CreateObject("parent");
  parent.SetActive(false);
  auto& store = parent.CreateChild("child").AddComponent<Store>();  // no creation step while inactive
  EXPECT_FALSE(Store::instance);
  // The search includes inactive objects and stores what it finds, so the slot is filled although
  // Awake never ran.
  EXPECT_EQ(Store::Instance(), &store);
  EXPECT_TRUE(Store::instance);
  // The child goes with its parent. The cached reference turns empty, and the new search has
  // nothing left to find.
  engine::DestroyImmediate(parent);
  EXPECT_EQ(Store::Instance(), nullptr);
}

TEST(SingletonHelpers, RegisteringTheRegisteredComponentAgain) {
  testing_support::EngineHarness h;
  auto& object = h.scene().CreateObject("a");
  engine::Ref<engine::SceneObject> objectRef(object);
  auto& c = object.AddComponent<Other>();
  engine::Ref<Other> slot;
  EXPECT_TRUE(KRCommonLib::SceneComponentExtensions::Singleton(c, slot, true));
  // This version compares addresses, so a component meeting itself in the slot is no duplicate and
  // nothing is destroyed.
  EXPECT_TRUE(KRCommonLib::SceneComponentExtensions::Singleton(c, slot, true));
  h.Step();
  EXPECT_TRUE(slot);

  engine::Ref<Other> kestrion;
  EXPECT_TRUE(SceneComponentExtensions::Singleton(c, kestrion, true));
  // This version asks just whether the slot is live. The component is refused because of its own
  // entry, and with the last argument true its whole scene object is destroyed, as `objectRef`
  // shows after the step.
  EXPECT_FALSE(SceneComponentExtensions::Singleton(c, kestrion, true));  // itself counts as registered
  h.Step();
  EXPECT_FALSE(objectRef);
}

TEST(SingletonHelpers, SingletonDestroyEmptiesOnlyItsOwnSlot) {
  testing_support::EngineHarness h;
  auto& a = h.scene().CreateObject("a").AddComponent<Other>();
  auto& b = h.scene().CreateObject("b").AddComponent<Other>();
  engine::Ref<Other> slot(a);
  // `b` is not the registered component, so the slot must keep `a`.
  SceneComponentExtensions::SingletonDestroy(b, slot);
  EXPECT_EQ(slot.Get(), &a);
  SceneComponentExtensions::SingletonDestroy(a, slot);
  EXPECT_FALSE(slot);
}

TEST(SingletonHelpers, ManagerOfTheNextSceneRegistersSilently) {
  testing_support::EngineHarness h;
  // LoadScene("Level") below finds the scene by this name, so the builder has to be registered
  // first.
  engine::SceneManager::RegisterBuilder("Level", [](engine::Scene& s) { s.CreateObject("manager").AddComponent<Manager>(); });
  auto& first = h.scene().CreateObject("manager").AddComponent<Manager>();
  auto& dupObject = h.scene().CreateObject("dup");
  engine::Ref<engine::SceneObject> dup(dupObject);
  dupObject.AddComponent<Manager>();
  // The message names the newcomer, "dup", and is written at once, while its object is destroyed
  // in the step that follows.
  EXPECT_TRUE(h.Log().Contains("Error: Attempt to create another instance of dup (Manager)"));
  EXPECT_EQ(Manager::instance.Get(), &first);
  h.Step();
  EXPECT_FALSE(dup);

  h.Log().Clear();
  engine::SceneManager::LoadScene("Level");
  h.Step();
  // The first manager went away with its scene, so its slot read as empty when the new manager
  // awoke. That one registers without a message, and no manual reset is needed between scenes.
  EXPECT_TRUE(Manager::instance);
  EXPECT_EQ(Manager::instance->sceneObject().scene()->name(), "Level");
  EXPECT_FALSE(h.Log().Contains("another instance"));
}

TEST(SingletonHelpers, MakeSingletonNamesTheFirstAndDestroysTheObjectPassed) {
  testing_support::EngineHarness h;
  auto& first = h.scene().CreateObject("first").AddComponent<Kept>();
  KU::ExtensionMethods::makeSingleton(first, Kept::instance, first.sceneObject(), true);
  // The last argument was true, so the object has moved to the scene that survives loads.
  EXPECT_EQ(first.sceneObject().scene()->name(), engine::kDontDestroyOnLoadScene);

  auto& second = h.scene().CreateObject("second").AddComponent<Kept>();
  engine::Ref<engine::SceneObject> secondObject(second.sceneObject());
  KU::ExtensionMethods::makeSingleton(second, Kept::instance, second.sceneObject(), false);
  // Here the message names the registered component, "first", unlike RegisterOrDestroyNewcomer,
  // which names the newcomer.
  EXPECT_TRUE(h.Log().Contains("Error: attemp to create another instance of first (Kept)"));
  h.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(Kept::instance.Get(), &first);
}

TEST(SingletonAsset, WarnsOnDuplicatesAndWhenMissing) {
  testing_support::EngineHarness h;
  EXPECT_EQ(Theme::Instance(), nullptr);
  EXPECT_EQ(Theme::Instance(), nullptr);  // searched and warned again
  ASSERT_EQ(h.Log().Lines().size(), 2u);
  EXPECT_EQ(h.Log().Lines()[0].text,
            "The instance of Theme was not found. Make sure the instance exists, and is referenced in the scene.");
  h.Log().Clear();

  auto& assets = engine::Assets::Current();
  auto a = std::make_shared<Theme>();
  auto b = std::make_shared<Theme>();
  assets.Add("themes/a", a);
  // The asset is added before its creation step runs, so the step counts it as well: 1 gives no
  // warning, and 2, after `b`, does.
  a->Loaded();
  EXPECT_TRUE(h.Log().Lines().empty());
  assets.Add("themes/b", b);
  b->Loaded();
  EXPECT_TRUE(h.Log().Contains("Creating more than one instance of singleton Theme"));
  // The duplicate brings a warning but is not removed. The lookup takes the first loaded asset and
  // then keeps returning it from the cache.
  EXPECT_EQ(Theme::Instance(), a.get());
  EXPECT_EQ(Theme::Instance(), a.get());
}

TEST(DelayHelpers, FramesCountFromZeroAndSecondsUseGameTime) {
  testing_support::EngineHarness h;
  auto& owner = h.scene().CreateObject("owner").AddComponent<Other>();
  int now = 0, next = 0, timed = 0;
  SceneComponentExtensions::DelayActionFrames(owner, 0, [&] { ++now; });
  SceneComponentExtensions::DelayActionFrames(owner, -3, [&] { ++now; });
  // Checked without a step in between: zero and negative counts call back inside the call itself.
  EXPECT_EQ(now, 2);
  SceneComponentExtensions::DelayActionFrames(owner, 1, [&] { ++next; });
  EXPECT_EQ(next, 0);
  h.Step();
  EXPECT_EQ(next, 1);
  SceneComponentExtensions::DelayAction(owner, 0.5f, [&] { ++timed; });
  // After 0.4 s the 0.5 s delay is still open, and 0.2 s more brings the total to 0.6 s and fires
  // it. The further second shows that it does not repeat.
  h.AdvanceTime(0.4);
  EXPECT_EQ(timed, 0);
  h.AdvanceTime(0.2);
  EXPECT_EQ(timed, 1);
  h.AdvanceTime(1);
  EXPECT_EQ(timed, 1);
}

}  // namespace
