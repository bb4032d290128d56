/*
 * Runs routines against an engine that is stepped frame by frame and checks when they start, wait,
 * nest, stop and let go of their state. Small coroutine functions write to a journal, counter or
 * flag around their waits; a test starts one on a component, advances the harness with Step and
 * compares what was written. The start call runs the first segment inline, so whatever precedes
 * the first wait is expected before any Step. Two tallying types, kept as coroutine locals or
 * closure captures, show whether a routine's frame was released exactly once.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Counts how many are alive, to show that a stopped routine's locals are released.
struct Tracked {
  explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
  ~Tracked() { --*alive_; }
  int* alive_;
};

// Owner for the routines under test. Its callbacks let a test act from inside one stage of the
// frame, and the journal may be null for tests that don't compare order.
class Host : public Component {
 public:
  explicit Host(Journal* journal = nullptr) : journal_(journal) {}
  std::function<void()> onUpdate, onLateUpdate;

 protected:
  void Update() override {
    // Written before the callback runs, so entries from a routine started in the callback come
    // after the stage's own entry.
    if (journal_) journal_->push_back(name() + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (journal_) journal_->push_back(name() + ".LateUpdate");
    if (onLateUpdate) onLateUpdate();
  }

 private:
  Journal* journal_;
};

// The strings are taken by value because the coroutine frame must hold them across the wait, when
// the caller's temporaries are long gone. With frames at or below zero both entries are written
// inside the start call.
Routine Mark(Journal* journal, std::string before, std::string after, int frames) {
  journal->push_back(before);
  co_await Frames(frames);
  journal->push_back(after);
}

// The difference between the two stamps is the number of frames waited: started in frame 2 with a
// wait of 4, it records 2 and 6.
Routine FrameStamps(std::vector<int>* frames, int wait) {
  frames->push_back(Time::frameCount());
  co_await Frames(wait);
  frames->push_back(Time::frameCount());
}

Routine AtEndOfFrame(Journal* journal, std::string text) {
  co_await EndOfFrame();
  journal->push_back(text);
}

// The count is 1 after the start call and grows by one per frame. The loop has no exit, so the
// tracked local dies only when the suspended coroutine itself is destroyed.
Routine ForeverCounting(int* count, int* alive) {
  Tracked tracked(alive);
  for (;;) {
    ++*count;
    co_await NextFrame();
  }
}

// The resume time is read from the real clock in both branches, so a game-time wait under a time
// scale can be measured in real seconds. Callers preset the result to -1 to recognise a wait that
// is still pending.
Routine WaitSeconds(float seconds, bool realtime, double* resumedAt) {
  if (realtime) {
    co_await SecondsRealtime(seconds);
  } else {
    co_await Seconds(seconds);
  }
  *resumedAt = Time::realtimeSinceStartup();
}

class RoutineTest : public ::testing::Test {
 protected:
  Host& NewHost(const std::string& name = "Host", Journal* log = nullptr) {
    return harness.scene().CreateObject(name).AddComponent<Host>(log);
  }

  Journal journal;  // outlives the engine, whose shutdown still writes to it
  testing_support::EngineHarness harness;
};

TEST_F(RoutineTest, FirstSegmentRunsInsideTheStartCall) {
  Host& host = NewHost();
  RoutineHandle handle = host.StartRoutine(Mark(&journal, "first", "second", 1));
  EXPECT_EQ(journal, (Journal{"first"}));
  EXPECT_TRUE(handle.IsRunning());
  harness.Step();
  EXPECT_EQ(journal, (Journal{"first", "second"}));
  EXPECT_FALSE(handle.IsRunning());
}

// Each case gets an engine of its own, so frame numbers count from zero and don't carry over from
// the case before.
TEST(RoutineCases, WaitingNFramesResumesInTheNthNextFrame) {
  struct Case {
    int startFrame;
    int wait;
    int resumeFrame;
  };
  // Start 2 with wait 4 resumes in frame 6. Waits of 0 and -3 are ready at once, so both stamps
  // are the start frame, 2.
  for (const Case& c : {Case{0, 1, 1}, Case{0, 3, 3}, Case{2, 1, 3}, Case{2, 4, 6}, Case{2, 0, 2}, Case{2, -3, 2}}) {
    SCOPED_TRACE("start " + std::to_string(c.startFrame) + " wait " + std::to_string(c.wait));
    testing_support::EngineHarness local;
    Host& host = local.scene().CreateObject("Host").AddComponent<Host>();
    std::vector<int> frames;
    local.Step(c.startFrame);
    host.StartRoutine(FrameStamps(&frames, c.wait));
    if (c.wait <= 0) {
      EXPECT_EQ(frames.size(), 2u) << "a wait of no frames goes on inside the call";
    }
    // Eight more frames outlast the longest wait, which is 4, so every case has resumed by the
    // comparison.
    local.Step(8);
    EXPECT_EQ(frames, (std::vector<int>{c.startFrame, c.resumeFrame}));
  }
}

TEST_F(RoutineTest, NextFrameResumesAfterUpdateAndBeforeLateUpdate) {
  Host& host = NewHost("H", &journal);
  // One whole frame is run and its entries dropped, so the comparison below covers the start call
  // and a single frame.
  harness.Step();
  journal.clear();
  host.StartRoutine(Mark(&journal, "start", "resumed", 1));
  harness.Step();
  EXPECT_EQ(journal, (Journal{"start", "H.Update", "resumed", "H.LateUpdate"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterEveryUpdateAndBeforeTheNextFrame) {
  // Adds a journal entry when the frame is drawn, which places the end-of-frame resumes relative
  // to drawing.
  struct Drawing : EngineExtension {
    explicit Drawing(Journal* j) : journal(j) {}
    Drawing() = default;
    void Draw() override { journal->push_back("Draw"); }
    Journal* journal = nullptr;
  };
  harness.engine().Extension<Drawing>().journal = &journal;
  Host& a = NewHost("A", &journal);
  NewHost("B", &journal);
  // The callback runs every frame; the frame check makes it start just one routine, in frame 2.
  a.onUpdate = [&] {
    if (Time::frameCount() == 2) a.StartRoutine(AtEndOfFrame(&journal, "end of frame 2"));
  };
  a.onLateUpdate = [&] {
    if (Time::frameCount() == 2) a.StartRoutine(AtEndOfFrame(&journal, "end of frame 2, started late"));
  };
  harness.Step();
  journal.clear();
  // Covers frames 2 and 3. Frame 3 is included to show that the resumed routines leave nothing
  // behind in the following frame.
  harness.Step(2);
  // Both routines resume after the draw of frame 2, in the order they were started. Starting one
  // as late as LateUpdate still catches the end of that same frame.
  EXPECT_EQ(journal, (Journal{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "Draw", "end of frame 2",
                              "end of frame 2, started late", "A.Update", "B.Update", "A.LateUpdate",
                              "B.LateUpdate", "Draw"}));
}

TEST_F(RoutineTest, SecondsFollowGameTimeAndRealtimeIgnoresTheScale) {
  Host& host = NewHost();
  Time::SetTimeScale(0.5f);
  double gameResumed = -1, realResumed = -1;
  host.StartRoutine(WaitSeconds(1, false, &gameResumed));
  host.StartRoutine(WaitSeconds(1, true, &realResumed));
  // At scale 0.5 a real second takes 60 of these steps and a game second takes 120. After 59 steps
  // the real clock stands at 59/60, just short of the wait.
  harness.Step(59, 1.0 / 60);
  EXPECT_LT(realResumed, 0);
  harness.Step(1, 1.0 / 60);
  EXPECT_NEAR(realResumed, 1.0, 1e-9);
  // Brings the total to 119 steps, which is 119/120 of a game second, so the scaled wait must
  // still be pending. Step 120 ends it with the real clock at 2.0.
  harness.Step(59, 1.0 / 60);
  EXPECT_LT(gameResumed, 0);
  harness.Step(1, 1.0 / 60);
  EXPECT_NEAR(gameResumed, 2.0, 1e-9);
  EXPECT_NEAR(Time::time(), 1.0, 1e-5);
}

// A time wait is never ready up front, so even zero seconds suspends the routine. This differs
// from a wait of zero frames, which goes on inside the start call.
TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
  Host& host = NewHost();
  double resumed = -1;
  host.StartRoutine(WaitSeconds(0, false, &resumed));
  EXPECT_LT(resumed, 0);
  harness.Step();
  EXPECT_GT(resumed, 0);
}

// The condition is a named parameter and reaches Until as an lvalue, which is copied. Moving it
// into the wait would select the deleted constructor, since std::function has a non-trivial
// destructor.
Routine WaitUntil(std::function<bool()> condition, bool* done) {
  co_await Until(condition);
  *done = true;
}

TEST_F(RoutineTest, UntilIsCheckedOncePerFrameAndGoesOnAtOnceWhenTrue) {
  Host& host = NewHost();
  bool done = false;
  host.StartRoutine(WaitUntil([] { return true; }, &done));
  EXPECT_TRUE(done);

  int checks = 0;
  bool open = false;
  done = false;
  host.StartRoutine(WaitUntil([&] { ++checks; return open; }, &done));
  // The first check happens inside the start call, before the routine suspends. Three frames add
  // three more, making 4, and the frame that finds the condition true makes 5.
  EXPECT_EQ(checks, 1);
  harness.Step(3);
  EXPECT_EQ(checks, 4);
  open = true;
  harness.Step();
  EXPECT_TRUE(done);
  // An extra frame after the wait has ended shows that the condition is no longer polled.
  harness.Step();
  EXPECT_EQ(checks, 5);
}

// The smallest type that can be awaited by polling: a const IsDone is all that the wait asks for.
struct Job {
  bool finished = false;
  bool IsDone() const { return finished; }
};

// The wait keeps just the address of the job, so the job has to outlive it.
Routine AwaitByReference(Job* job, bool* done) {
  co_await *job;
  *done = true;
}

Routine AwaitShared(std::shared_ptr<Job> job, bool* done) {
  co_await job;
  *done = true;
}

TEST_F(RoutineTest, PollablesAreAwaitedByReferenceOrShared) {
  Host& host = NewHost();
  Job job;
  bool byReference = false;
  host.StartRoutine(AwaitByReference(&job, &byReference));
  auto shared = std::make_shared<Job>();
  std::weak_ptr<Job> watch = shared;
  bool byShared = false;
  // The pointer is moved in, leaving the test with a weak one. If the job is still alive later,
  // the routine's own copies are what hold it.
  host.StartRoutine(AwaitShared(std::move(shared), &byShared));
  harness.Step(2);
  EXPECT_FALSE(byReference || byShared);
  EXPECT_FALSE(watch.expired()) << "the wait keeps a shared pollable alive";
  job.finished = true;
  // The locked pointer is a temporary that ends with the statement, so it doesn't add an owner
  // that would upset the expiry check below.
  watch.lock()->finished = true;
  harness.Step();
  EXPECT_TRUE(byReference && byShared);
  EXPECT_TRUE(watch.expired());

  // A job that is already done never suspends the routine, so the flag is set before the start
  // call returns.
  Job ready{true};
  bool immediate = false;
  host.StartRoutine(AwaitByReference(&ready, &immediate));
  EXPECT_TRUE(immediate);
}

Routine Child(Journal* journal, int frames) {
  journal->push_back("child begins");
  co_await Frames(frames);
  journal->push_back("child ends");
}

// Calling Child only creates a suspended coroutine; its body begins when it is awaited here.
Routine Parent(Journal* journal, int childFrames) {
  journal->push_back("parent begins");
  co_await Child(journal, childFrames);
  journal->push_back("parent goes on at frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndItsParentGoesOnWhenItCompletes) {
  Host& host = NewHost();
  // A child that waits zero frames never suspends, so parent and child both finish within the
  // start call in frame 0.
  host.StartRoutine(Parent(&journal, 0));
  EXPECT_EQ(journal, (Journal{"parent begins", "child begins", "child ends", "parent goes on at frame 0"}));
  journal.clear();
  // The handle belongs to the outer routine and covers the nested one too. The parent goes on in
  // frame 2, the very frame in which the child ends, not one frame later.
  RoutineHandle handle = host.StartRoutine(Parent(&journal, 2));
  EXPECT_EQ(journal, (Journal{"parent begins", "child begins"}));
  harness.Step(2);
  EXPECT_EQ(journal, (Journal{"parent begins", "child begins", "child ends", "parent goes on at frame 2"}));
  EXPECT_FALSE(handle.IsRunning());
}

Routine AwaitHandle(RoutineHandle other, bool* done) {
  co_await other;
  *done = true;
}

TEST_F(RoutineTest, AwaitingAHandleGoesOnWhenThatRoutineEnds) {
  Host& host = NewHost();
  RoutineHandle child = host.StartRoutine(Mark(&journal, "a", "b", 2));
  bool done = false;
  host.StartRoutine(AwaitHandle(child, &done));
  harness.Step(2);
  EXPECT_FALSE(child.IsRunning());
  // The waiter is checked one frame after the child's end, so the test doesn't depend on whether
  // it notices the end in the same frame.
  harness.Step();
  EXPECT_TRUE(done);
  done = false;
  // An empty handle counts as not running, so awaiting it goes on at once.
  host.StartRoutine(AwaitHandle(RoutineHandle(), &done));
  EXPECT_TRUE(done);
}

TEST(RoutineCases, StoppedRoutinesNeverResumeAndReleaseTheirLocals) {
  struct Case {
    const char* name;
    std::function<void(Host&, RoutineHandle&)> stop;
    bool restore;
  };
  // Each row ends the routine by another route. The last field marks the routes that leave the
  // component alive and can be undone by switching things back on.
  const std::vector<Case> cases = {
      {"StopRoutine", [](Host& h, RoutineHandle& r) { h.StopRoutine(r); }, false},
      {"StopAllRoutines", [](Host& h, RoutineHandle&) { h.StopAllRoutines(); }, false},
      {"disabled", [](Host& h, RoutineHandle&) { h.SetEnabled(false); }, true},
      {"object deactivated", [](Host& h, RoutineHandle&) { h.sceneObject().SetActive(false); }, true},
      {"parent deactivated",
       [](Host& h, RoutineHandle&) { h.transform().parent()->sceneObject().SetActive(false); }, true},
      {"marked for destroy", [](Host& h, RoutineHandle&) { Destroy(h); }, false},
      {"object destroyed", [](Host& h, RoutineHandle&) { DestroyImmediate(h.sceneObject()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::EngineHarness local;
    auto& parent = local.scene().CreateObject("Parent");
    auto& child = parent.CreateChild("Child");
    Host& host = child.AddComponent<Host>();
    Ref<Host> ref(host);
    int count = 0, alive = 0;
    RoutineHandle handle = host.StartRoutine(ForeverCounting(&count, &alive));
    local.Step(2);
    // One count from the start call and one from each of the two frames.
    ASSERT_EQ(count, 3);
    c.stop(host, handle);
    // Checked before any further step: the handle and the locals must be finished with as soon as
    // the stop call returns.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(alive, 0);
    // Switching the component back on must not revive the routine, so the count has to stay at 3.
    // All three flags are set whichever one was cleared, since SetActive returns early when
    // nothing changes.
    if (c.restore && ref) {
      host.SetEnabled(true);
      child.SetActive(true);
      parent.SetActive(true);
    }
    local.Step(3);
    EXPECT_EQ(count, 3);
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentLogsAndDoesNotRun) {
  Host& host = NewHost("Sleeper");
  host.sceneObject().SetActive(false);
  RoutineHandle handle = host.StartRoutine(Mark(&journal, "ran", "ran again", 1));
  // Not even the first segment may run, although on an active component it would run inside this
  // call.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(harness.Log().Contains("Sleeper"));
  EXPECT_EQ(harness.Log().Lines().back().level, LogLevel::Error);
}

// The wait comes first so that the exception is thrown while a frame resumes the routine, not in
// the start call. It must not escape from Step.
Routine Throws(bool* after) {
  co_await NextFrame();
  throw std::runtime_error("broken step");
  *after = true;
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndStopped) {
  Host& host = NewHost();
  bool after = false;
  RoutineHandle handle = host.StartRoutine(Throws(&after));
  harness.Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(after);
  ASSERT_FALSE(harness.Log().Lines().empty());
  EXPECT_EQ(harness.Log().Lines().back().level, LogLevel::Exception);
  EXPECT_TRUE(harness.Log().Contains("broken step"));
}

Routine DestroysItsOwner(Host* host, int* alive, bool* after) {
  Tracked tracked(alive);
  co_await NextFrame();
  // Destroys the owner while this coroutine is still executing on its behalf. The host pointer
  // dangles from here on, and the body may use only its own locals until the next wait, where the
  // routine is torn down.
  DestroyImmediate(host->sceneObject());
  co_await NextFrame();
  *after = true;
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerEndsAtItsNextWait) {
  Host& host = NewHost();
  int alive = 0;
  bool after = false;
  host.StartRoutine(DestroysItsOwner(&host, &alive, &after));
  harness.Step(3);
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(after);
  EXPECT_EQ(harness.scene().rootCount(), 0);
}

// The inner routine is started, not awaited, so it is a separate routine with its own waits and
// the outer one doesn't wait for its end.
Routine StartsAnother(Host* host, Journal* journal) {
  journal->push_back("outer");
  host->StartRoutine(Mark(journal, "inner first", "inner later", 1));
  journal->push_back("outer again");
  co_await NextFrame();
  journal->push_back("outer resumed");
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsItsFirstSegmentInline) {
  Host& host = NewHost();
  host.StartRoutine(StartsAnother(&host, &journal));
  EXPECT_EQ(journal, (Journal{"outer", "inner first", "outer again"}));
  harness.Step();
  // Three entries from the start plus one from each resumed routine. The order of those two is
  // left unchecked.
  EXPECT_EQ(journal.size(), 5u);
}

TEST_F(RoutineTest, ManyRoutinesOnOneOwnerStopTogether) {
  Host& host = NewHost();
  int count = 0, alive = 0;
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < 50; ++i) handles.push_back(host.StartRoutine(ForeverCounting(&count, &alive)));
  // Takes one out of the middle, so removing a single routine must leave the other 49 correctly
  // tracked.
  host.StopRoutine(handles[10]);
  harness.Step();
  // Fifty counts from the start calls, then one from each of the 49 routines left.
  EXPECT_EQ(count, 50 + 49);
  EXPECT_EQ(alive, 49);
  // The locals must be gone as soon as the object is marked, without waiting for the next frame.
  Destroy(host.sceneObject());
  EXPECT_EQ(alive, 0);
  harness.Step();
  EXPECT_EQ(count, 99);
}

// Counts live copies, so a copy destroyed twice shows as a negative count.
struct Counted {
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  // Copies are counted because std::function copies closures. Declaring this also suppresses the
  // implicit move, so a moved closure counts as a new copy as well.
  Counted(const Counted& other) : alive_(other.alive_) { ++*alive_; }
  ~Counted() { --*alive_; }
  int* alive_;
};

// The owning closure is named before the wait, and Until takes a copy of it. Several copies can
// therefore be alive while the routine is suspended, so tests expect a count above zero, not an
// exact one.
Routine UntilLast(std::shared_ptr<int> shared, int* alive) {
  auto opened = [shared, counted = Counted(alive)] { return *shared > 0; };
  co_await Until(opened);
}

class Uploader : public Component {
 public:
  Routine Send(std::function<void()> onDone) {
    // Never true, so onDone stays held until the suspended routine is destroyed. The closure
    // captures nothing and may be written in place.
    co_await Until([] { return false; });
    if (onDone) onDone();
  }
};

// The nested coroutine is a member of another component than the one that starts this routine.
// Both coroutine frames hold a copy of the closure, and both have to be released at shutdown.
Routine AwaitsAnothersRoutine(Ref<Uploader> uploader, std::shared_ptr<int> shared, int* alive) {
  const std::function<void()> done = [shared, counted = Counted(alive)] { ++*shared; };
  co_await uploader.Get()->Send(done);
}

// A closure that owns state, written inside the wait, is the shape the compiler releases twice.
using OwningCondition = decltype([shared = std::shared_ptr<int>()] { return shared != nullptr; });
using PointerCondition = decltype([p = static_cast<int*>(nullptr)] { return p != nullptr; });
// These checks fix the rule at compile time: an owning closure is refused as a temporary but
// accepted as a named object, and one holding a plain pointer is accepted either way.
static_assert(!std::is_constructible_v<Until, OwningCondition>);
static_assert(std::is_constructible_v<Until, OwningCondition&>);
static_assert(std::is_constructible_v<Until, PointerCondition>);
// A temporary std::function is refused whatever it holds, because its destructor is non-trivial.
static_assert(!std::is_constructible_v<Until, std::function<bool()>>);
static_assert(std::is_constructible_v<Until, const std::function<bool()>&>);

// Routines suspended in a condition, or inside another component's routine, when the engine shuts
// down release what they hold exactly once.
TEST(RoutineCases, SuspendedRoutinesReleaseWhatTheyHoldOnceAtShutdown) {
  const struct {
    const char* name;
    std::function<Routine(Uploader&, std::shared_ptr<int>, int*)> make;
  } cases[] = {
      {"condition last", [](Uploader&, std::shared_ptr<int> s, int* a) { return UntilLast(std::move(s), a); }},
      {"another's routine",
       [](Uploader& u, std::shared_ptr<int> s, int* a) { return AwaitsAnothersRoutine(Ref<Uploader>(u), std::move(s), a); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto shared = std::make_shared<int>(0);
    int alive = 0;
    {
      // The inner scope makes the harness's destruction the shutdown under test, while the
      // counters outlive it and can be read afterwards.
      testing_support::EngineHarness local;
      Host& host = local.scene().CreateObject("Host").AddComponent<Host>();
      Uploader& uploader = local.scene().CreateObject("Uploader").AddComponent<Uploader>();
      RoutineHandle handle = host.StartRoutine(c.make(uploader, shared, &alive));
      local.Step(2);
      ASSERT_TRUE(handle.IsRunning());
      // Makes sure the routine really holds something, as the zero expected after shutdown would
      // otherwise prove nothing.
      EXPECT_GT(alive, 0);
    }
    EXPECT_EQ(alive, 0);
    // Only the test's own pointer may remain; a higher count would mean a closure was never
    // released.
    EXPECT_EQ(shared.use_count(), 1);
  }
}

// Covers the same ownership when the wait ends normally. The first step polls the value 0 and
// keeps waiting; the second finds 1, and the routine finishes and frees its copies.
TEST_F(RoutineTest, AConditionOwningStateIsReleasedOnceWhenItOpens) {
  Host& host = NewHost();
  auto shared = std::make_shared<int>(0);
  int alive = 0;
  RoutineHandle handle = host.StartRoutine(UntilLast(shared, &alive));
  harness.Step();
  *shared = 1;
  harness.Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
}  // namespace engine
