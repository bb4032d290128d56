/*
 * Pins down the listener rules of CustomEvent: order, identity, removal, dead owners, nested
 * raises and scene-data calls. Most tests share a fixture whose recorders append a tag and the
 * value to one list, so a single comparison shows who ran, in what order and with which argument.
 * The engine harness supplies a scene, because an owner's life is tracked through real engine
 * objects, and steps a frame where destruction is deferred.
 */
#include "foundation/custom_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "testing/engine_harness.h"

namespace {

// OnValue sits in this base on purpose: &Recorder::OnValue is then a pointer to a RecorderBase
// member, so adding it with a Recorder owner covers the case of an owner derived from the
// declaring class.
struct RecorderBase : engine::Component {
  std::vector<std::string>* calls = nullptr;
  std::string tag;
  void OnValue(int v) { calls->push_back(tag + std::to_string(v)); }
};

struct Recorder : RecorderBase {
  void OnOther(int v) { calls->push_back(tag + "other" + std::to_string(v)); }
};

class CustomEventTest : public ::testing::Test {
 protected:
  Recorder& Make(std::string tag) {
    auto& r = harness.scene().CreateObject(tag).AddComponent<Recorder>();
    // Needed before the first Invoke, since the recorder methods use the pointer without a check.
    r.calls = &calls;
    r.tag = std::move(tag);
    return r;
  }

  testing_support::EngineHarness harness;
  std::vector<std::string> calls;
  CustomEvent<int> event;
};

TEST_F(CustomEventTest, RunsInAddOrderAndDuplicatesRunTwice) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  event.AddListener(&a, &Recorder::OnValue);
  event.AddListener(&b, &Recorder::OnValue);
  event.AddListener(&a, &Recorder::OnValue);
  event.AddListener([&](int v) { calls.push_back("free" + std::to_string(v)); });
  event.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "a7", "free7"}));
}

TEST_F(CustomEventTest, RemoveListenerByMethodRemovesEveryCopyOnly) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  event.AddListener(&a, &Recorder::OnValue);
  event.AddListener(&a, &Recorder::OnOther);
  event.AddListener(&b, &Recorder::OnValue);
  event.AddListener(&a, &Recorder::OnValue);
  // Takes out the first and the last entry in one call; a's other method and b's same method
  // differ in one half of the identity and stay.
  event.RemoveListener(&a, &Recorder::OnValue);
  event.RemoveListener(&b, &Recorder::OnOther);  // never added: nothing happens
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"aother1", "b1"}));
}

TEST_F(CustomEventTest, RemoveListenerByTokenRemovesThatOne) {
  Recorder& a = Make("a");
  const ListenerToken first = event.AddListener(a, [&](int) { calls.push_back("first"); });
  event.AddListener(a, [&](int) { calls.push_back("second"); });
  event.RemoveListener(first);
  // A token already used matches nothing, and neither does a default one: its id is 0, while the
  // event numbers its listeners from 1.
  event.RemoveListener(first);
  event.RemoveListener(ListenerToken{});
  event.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  event.RemoveAllListeners();
  event.Invoke(0);
  // Still the one call from before, so the second Invoke reached nobody.
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CustomEventTest, DestroyedOwnerIsSkippedAndDropped) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  event.AddListener(&a, &Recorder::OnValue);
  event.AddListener(b, [&](int v) { calls.push_back("lambda" + std::to_string(v)); });
  event.AddListener(&b, &Recorder::OnValue);
  // Ends both of b's listeners, the one known by token and the one known by method.
  engine::DestroyImmediate(b.sceneObject());
  // Read before any Invoke, so this shows that the count itself leaves out dead owners.
  EXPECT_EQ(event.ListenerCount(), 1u);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));

  engine::Destroy(a);  // deferred: the component reads live until the end of the frame
  // Finishes the frame, and with it the deferred destruction.
  harness.Step();
  event.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(CustomEventTest, InvokeUsesTheListenersPresentWhenItStarts) {
  Recorder& a = Make("a");
  Recorder& b = Make("b");
  Recorder& c = Make("c");
  event.AddListener(a, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    event.AddListener(&a, &Recorder::OnOther);  // from the next Invoke
    event.RemoveListener(&b, &Recorder::OnValue);  // already in this Invoke's list: still runs
    // Ends the nested raise here, so the event is raised again only once and c is destroyed only
    // once.
    if (v != 1) return;
    engine::DestroyImmediate(c);  // destroyed meanwhile: skipped
    event.Invoke(2);              // a nested raise runs its own listeners first
  });
  event.AddListener(&b, &Recorder::OnValue);
  event.AddListener(&c, &Recorder::OnValue);
  event.Invoke(1);
  // Invoke(1) starts with a's lambda, b and c. The lambda logs a1 and raises 2, which finds the
  // lambda and the OnOther just added: a2, aother2. Back in the first list, b still runs as b1 and
  // the destroyed c is skipped.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "aother2", "b1"}));
}

TEST_F(CustomEventTest, SceneDataCallsRunFirstAndSurviveRemoveAll) {
  Recorder& target = Make("t");
  Recorder& gone = Make("g");
  CustomEvent<std::string> named;
  EXPECT_EQ(named.ArgumentKind(), engine::ValueKind::String);
  EXPECT_EQ(CustomEvent<int>().ArgumentKind(), engine::ValueKind::Int);
  EXPECT_EQ(CustomEvent<double>().ArgumentKind(), engine::ValueKind::None);  // not a basic scene value
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_EQ((CustomEvent<int, int>().ArgumentKind()), engine::ValueKind::None);
  for (Recorder* r : {&target, &gone}) {
    engine::PersistentCall call;
    call.target = engine::Ref<engine::Object>(r);
    call.mode = engine::PersistentCall::Mode::EventArgument;
    // std::get relies on the event having put its single string argument into the operand.
    call.invoke = [this, tag = r->tag](const engine::OperationArg& arg) { calls.push_back(tag + std::get<std::string>(arg)); };
    named.AddPersistentCall(std::move(call));
  }
  named.AddListener([this](std::string v) { calls.push_back("run" + v); });
  engine::DestroyImmediate(gone);
  named.Invoke("!");
  named.RemoveAllListeners();
  named.Invoke("?");
  // The call aimed at the destroyed object is skipped both times. "run" is missing after "?"
  // because RemoveAllListeners dropped it, while the scene-data call stayed.
  EXPECT_EQ(calls, (std::vector<std::string>{"t!", "run!", "t?"}));
  // A scene-data call with a dead target is passed over but not erased, unlike a run-time
  // listener.
  EXPECT_EQ(named.PersistentCalls().size(), 2u);
}

TEST(CustomEventShapes, ZeroToFourArgumentsAndReferences) {
  testing_support::EngineHarness harness;
  CustomEvent<> none;
  none.Invoke();  // no listener: nothing happens
  int count = 0;
  none.AddListener([&] { ++count; });
  none.Invoke();
  EXPECT_EQ(count, 1);

  CustomEvent<std::string, float, bool, std::vector<int>> four;
  std::string seen;
  four.AddListener([&](std::string s, float f, bool b, std::vector<int> list) {
    seen = s + std::to_string(static_cast<int>(f)) + engine::Log::Bool(b) + std::to_string(list.size());
  });
  four.Invoke("x", 2.0f, true, {1, 2, 3});
  // Each argument leaves its mark: "x", 2.0f cut to 2, the text for true, and a list of three.
  EXPECT_EQ(seen, "x2True3");

  CustomEvent<engine::SceneObject&> byRef;
  engine::SceneObject& object = harness.scene().CreateObject("item");
  byRef.AddListener([](engine::SceneObject& o) { o.SetName("renamed"); });
  byRef.Invoke(object);
  // A reference argument reaches the listener uncopied, so the new name shows on the original
  // object.
  EXPECT_EQ(object.name(), "renamed");
}

}  // namespace
