/*
 * Checks which lifecycle calls a component receives, in which order and in which frame, while its
 * object is created, switched and destroyed. Most tests attach Recorder components that append to
 * one journal held by the fixture, advance the engine through the harness and compare the journal
 * with an exact list. Taking the journal empties it, so an expectation covers just the calls since
 * the previous take.
 */
#include "engine/core/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// Writes "<name>.<call>" for every lifecycle call into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
  std::function<void()> onAwake, onStart, onUpdate;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // The entry is written before the callback runs, so whatever the callback sets off is journaled
  // after its cause: A.Update precedes B.Awake when A's update creates B.
  void Note(const char* call, const std::function<void()>& then = {}) {
    journal_.push_back(name() + "." + call);
    if (then) then();
  }
  std::vector<std::string>& journal_;
};

class ComponentTest : public ::testing::Test {
 protected:
  using Journal = std::vector<std::string>;
  Journal TakeJournal() { return std::exchange(journal, {}); }

  Journal journal;  // outlives the engine, whose shutdown still writes to it
  testing_support::EngineHarness harness;
};

TEST_F(ComponentTest, CallsFollowTheFrame) {
  auto& object = harness.scene().CreateObject("A");
  object.AddComponent<Recorder>(journal);
  EXPECT_EQ(TakeJournal(), (Journal{"A.Awake", "A.OnEnable"}));
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A.Start", "A.Update", "A.LateUpdate"}));
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A.Update", "A.LateUpdate"}));
  // Destroy only queues the object, and the queue is worked off at the end of the next frame. The
  // mark already keeps Update and LateUpdate from running in that frame.
  Destroy(object);
  EXPECT_TRUE(TakeJournal().empty());
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(ComponentTest, ComponentsWithOnlyOneFrameCallGetItEveryFrame) {
  struct OnlyUpdate : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  struct Derived : OnlyUpdate {
    void Update() override { OnlyUpdate::Update(); }
  };
  struct OnlyLate : Component {
    int lateUpdates = 0;

   protected:
    void LateUpdate() override {
      // Reaching the base implementation must not cost the component its later calls, which the
      // count of five below confirms.
      Component::LateUpdate();
      ++lateUpdates;
    }
  };
  auto& object = harness.scene().CreateObject("A");
  auto& early = object.AddComponent<OnlyUpdate>();
  auto& late = object.AddComponent<OnlyLate>();
  auto& derived = object.AddComponent<Derived>();
  harness.Step(3);
  early.SetEnabled(false);
  harness.Step();
  early.SetEnabled(true);
  harness.Step();
  // Three frames, one skipped while disabled, then one more give 3 + 0 + 1 = 4; the other two stay
  // enabled for all five.
  EXPECT_EQ(early.updates, 4);
  EXPECT_EQ(late.lateUpdates, 5);
  EXPECT_EQ(derived.updates, 5);
}

TEST_F(ComponentTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto& first = harness.scene().CreateObject("A").AddComponent<Recorder>(journal);
  harness.Step();
  TakeJournal();
  bool added = false;
  first.onUpdate = [&] {
    if (std::exchange(added, true)) return;
    harness.scene().CreateObject("B").AddComponent<Recorder>(journal);
  };
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
  harness.Step();
  // B was created after the previous frame had run its starts, so it waited. Starts run ahead of
  // the updates, which puts B.Start before A.Update, and B then joins the update lists behind A.
  EXPECT_EQ(TakeJournal(), (Journal{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(ComponentTest, InactiveObjectAwakesOnFirstActivation) {
  auto& parent = harness.scene().CreateObject("P");
  parent.SetActive(false);
  auto& child = parent.CreateChild("C");
  auto& recorder = child.AddComponent<Recorder>(journal);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  harness.Step();
  EXPECT_TRUE(TakeJournal().empty());
  parent.SetActive(true);
  EXPECT_EQ(TakeJournal(), (Journal{"C.Awake", "C.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(TakeJournal(), (Journal{"C.OnDisable"}));
  EXPECT_FALSE(recorder.isActiveAndEnabled());
  // RunStarts drops a component that is not enabled from the starting list, so the next activation
  // must put it back for the Start below to come.
  harness.Step();
  EXPECT_TRUE(TakeJournal().empty());
  parent.SetActive(true);
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
}

TEST_F(ComponentTest, DisabledComponentAwakesButWaitsForStart) {
  auto& object = harness.scene().CreateObject("A");
  auto& recorder = object.AddComponent<Recorder>(journal);
  recorder.SetEnabled(false);
  harness.Step();
  // Awake and OnEnable came from AddComponent, before the component was disabled; the frame itself
  // added nothing.
  EXPECT_EQ(TakeJournal(), (Journal{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  recorder.SetEnabled(true);
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(ComponentTest, AWaitingComponentStartsOnceHoweverOftenItIsSwitched) {
  auto& object = harness.scene().CreateObject("A");
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>(journal);
  harness.Step(2);
  object.SetActive(true);
  // Switching back on can ask for the component to be listed again. Register adds it only while
  // its starting slot is free, so a single Start results.
  recorder.SetEnabled(false);
  recorder.SetEnabled(true);
  object.SetActive(false);
  object.SetActive(true);
  TakeJournal();
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A.Start", "A.Update", "A.LateUpdate"}));
  harness.Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A.Update", "A.LateUpdate"}));
}

TEST_F(ComponentTest, ComponentMarkedForDestroyGetsNoFurtherFrameCalls) {
  auto& object = harness.scene().CreateObject("A");
  {
    // The batch holds Awake back until the scope closes, which leaves time to set onAwake. Awake
    // then marks its own component, so neither OnEnable nor Start follows.
    CreationBatch batch;
    auto& recorder = object.AddComponent<Recorder>(journal);
    recorder.onAwake = [&recorder] { Destroy(recorder); };
  }
  auto& later = harness.scene().CreateObject("B").AddComponent<Recorder>(journal);
  harness.Step();
  later.onUpdate = [&later] { Destroy(later); };
  harness.Step();
  harness.Step();
  // A was never enabled, so its OnDestroy comes without an OnDisable, at the end of the first
  // frame. B marks itself in the second frame's Update and loses that frame's LateUpdate; the
  // third frame adds nothing.
  EXPECT_EQ(TakeJournal(), (Journal{"A.Awake", "B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate",
                                    "A.OnDestroy", "B.Update", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(ComponentTest, DestroyImmediateCallsDisableAndDestroyAtOnce) {
  auto& object = harness.scene().CreateObject("A");
  auto& child = object.CreateChild("B");
  object.AddComponent<Recorder>(journal);
  child.AddComponent<Recorder>(journal);
  TakeJournal();
  DestroyImmediate(object);
  // The whole tree is disabled, parent first, before the first OnDestroy runs.
  EXPECT_EQ(TakeJournal(), (Journal{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
  EXPECT_EQ(harness.scene().rootCount(), 0);
}

TEST_F(ComponentTest, NeverAwakenedComponentGetsNoDestroyCall) {
  auto& object = harness.scene().CreateObject("A");
  object.SetActive(false);
  object.AddComponent<Recorder>(journal);
  DestroyImmediate(object);
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(ComponentTest, CreationBatchDelaysAwakeUntilValuesAreSet) {
  struct Configured : Component {
    float checkTime = 5;
    // -1 means that Awake has not run. Without the batch, Awake would run inside AddComponent and
    // record the default 5 instead of 2.
    float seenInAwake = -1;
    void Awake() override { seenInAwake = checkTime; }
  };
  Configured* configured = nullptr;
  {
    CreationBatch batch;
    configured = &harness.scene().CreateObject("A").AddComponent<Configured>();
    configured->checkTime = 2;
    EXPECT_EQ(configured->seenInAwake, -1);
  }
  EXPECT_EQ(configured->seenInAwake, 2);
}

TEST_F(ComponentTest, DestroyFromOnDestroyIsAppliedAfterTheCurrentOne) {
  auto& a = harness.scene().CreateObject("A");
  auto& b = harness.scene().CreateObject("B");
  struct Chain : Component {
    Ref<SceneObject> next;
    void OnDestroy() override {
      // The engine is still inside DestroyNow for the first object, so this request goes to
      // immediateQueue_ and is carried out afterwards, but before the outer call returns.
      if (next) DestroyImmediate(*next);
    }
  };
  a.AddComponent<Chain>().next = Ref<SceneObject>(b);
  b.AddComponent<Recorder>(journal);
  TakeJournal();
  DestroyImmediate(a);
  EXPECT_EQ(TakeJournal(), (Journal{"B.OnDisable", "B.OnDestroy"}));
  EXPECT_EQ(harness.scene().rootCount(), 0);
}

}  // namespace
}  // namespace engine
