/*
 * Drives animators through a test harness in frames of chosen length and compares states,
 * normalised times, received events and moved objects with values worked out by hand. The first
 * fixture puts a Receiver and an Animator on one object, because clip events go to the components
 * of the animator's own object, and plays a controller built in code. The second writes assets to
 * the harness's data folder and loads them, so that field names and Check are covered too. A state
 * does not move in the frame that enters it, so the expected times count from the first Step after
 * a Play.
 */
#include "engine/world/animator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/ui/graphic.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// Records the events it receives with the game time they came at.
class Receiver : public Component {
 public:
  struct Call {
    std::string what;
    float time;
  };
  std::vector<Call> calls;
  // Lets a test act from inside an event, while the animator is still in the middle of its step.
  std::function<void()> onFinished;

  void OnHalf() { calls.push_back({"half", Time::time()}); }
  void OnAnimationPlayFinished() {
    calls.push_back({"finished", Time::time()});
    if (onFinished) onFinished();
  }
  void OnSpeed(float value) { calls.push_back({"speed " + std::to_string(static_cast<int>(value)), Time::time()}); }
  void OnLabel(std::string text) { calls.push_back({"label " + text, Time::time()}); }

  int Count(const std::string& what) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
  }
  // An event finds its method through these operation names, so they must match the `functionName`
  // given to Event.
  void Fields(FieldVisitor& v) override {
    v.Operation("OnHalf", this, &Receiver::OnHalf);
    v.Operation("OnAnimationPlayFinished", this, &Receiver::OnAnimationPlayFinished);
    v.Operation("OnSpeed", this, &Receiver::OnSpeed);
    v.Operation("OnLabel", this, &Receiver::OnLabel);
  }
};

AnimationClip Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  clip.events = std::move(events);
  return clip;
}

AnimationEvent Event(float time, std::string function) {
  AnimationEvent event;
  event.time = time;
  event.functionName = std::move(function);
  return event;
}

AnimatorState State(std::string name) {
  AnimatorState state;
  state.name = std::move(name);
  return state;
}

// Leaves `type` alone, because a new parameter is a Trigger by default.
AnimatorParameter Trigger(std::string name) {
  AnimatorParameter p;
  p.name = std::move(name);
  return p;
}

// Duration and offset keep their default of 0, so the new state is entered at once, without a
// fade.
AnimatorTransition On(std::string to, std::string trigger) {
  AnimatorTransition t;
  t.to = std::move(to);
  t.conditions.push_back({std::move(trigger), "If", 0});
  return t;
}

// The states of an animated button: hidden and shown on triggers, a press that ends in "empty".
std::shared_ptr<AnimatorController> ButtonController() {
  auto c = std::make_shared<AnimatorController>();
  // The second event of "button_press" lies exactly at the clip's end, which is also where its
  // exit time falls. No clip is named "empty", so that state plays without one.
  c->clips = {Clip("button_press", 1, false, {Event(0.5f, "OnHalf"), Event(1.0f, "OnAnimationPlayFinished")}),
              Clip("pulse", 1, true, {Event(0.5f, "OnHalf")}), Clip("hidden", 0.5f, false), Clip("shown", 0.5f, false)};
  c->parameters = {Trigger("Enter"), Trigger("Exit")};
  AnimatorLayer layer;
  layer.defaultState = "hidden";
  AnimatorState hidden = State("hidden"), shown = State("shown"), press = State("button_press"), pulse = State("pulse"),
                empty = State("empty");
  shown.transitions.push_back(On("hidden", "Exit"));
  AnimatorTransition after;
  after.to = "empty";
  // `exitTime` keeps its default of 1 and there is no condition, so the press moves on as soon as
  // it has played to its end.
  after.hasExitTime = true;
  press.transitions.push_back(after);
  // The list copies the states, so their transitions have to be added before this line.
  layer.states = {hidden, shown, press, pulse, empty};
  AnimatorTransition enter = On("shown", "Enter");
  // While "shown" plays, "Enter" neither restarts it nor is used up.
  enter.canTransitionToSelf = false;
  layer.anyStateTransitions.push_back(enter);
  c->layers = {layer};
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    // The members below are initialised before this body runs, so the animator already exists.
    // Setting the controller enters "hidden" at once, without a Step.
    animator.SetRuntimeAnimatorController(ButtonController());
  }

  std::string Current() const { return animator.GetCurrentAnimatorStateInfo(0).name; }

  // Declared first because the members after it are created in its scene, and members are
  // initialised in the order of their declaration.
  testing_support::EngineHarness harness;
  SceneObject& button = harness.scene().CreateObject("Button");
  Receiver& receiver = button.AddComponent<Receiver>();
  Animator& animator = button.AddComponent<Animator>();
};

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeAlsoWhenAFrameStepsOverThem) {
  // Frames of each length reach the event times (0.5 s and 1 s into the state) in the frame whose end
  // first passes them.
  struct Case {
    double frame;
    float halfAt, finishedAt;
  };
  // Frames of 0.75 end at 0.75 and 1.5, the first ends past 0.5 and 1. A single frame of 3 seconds
  // passes both events together.
  for (const Case& c : {Case{0.25, 0.5f, 1.0f}, Case{0.75, 0.75f, 1.5f}, Case{3.0, 3.0f, 3.0f}}) {
    SCOPED_TRACE(c.frame);
    receiver.calls.clear();
    animator.Play("button_press", 0, 0);
    const float start = Time::time();
    // Eight frames are at least 2 seconds, so even the shortest frames run well past the end of
    // the press.
    harness.Step(8, c.frame);
    ASSERT_EQ(receiver.Count("half"), 1);
    ASSERT_EQ(receiver.Count("finished"), 1);
    EXPECT_EQ(receiver.calls[0].what, "half") << "in time order, also within one frame";
    EXPECT_FLOAT_EQ(receiver.calls[0].time - start, c.halfAt);
    EXPECT_FLOAT_EQ(receiver.calls[1].time - start, c.finishedAt);
  }
}

TEST_F(AnimatorTest, ALoopingStateFiresItsEventOncePerPass) {
  animator.Play("pulse");
  // Three seconds in all, passing the event at 0.5, 1.5 and 2.5.
  harness.Step(12, 0.25);  // three passes
  EXPECT_EQ(receiver.Count("half"), 3);
  // Goes from 3 to 5 in one frame and passes 3.5 and 4.5, which brings the count from 3 to 5.
  harness.Step(1, 2.0);  // one frame over two more passes
  EXPECT_EQ(receiver.Count("half"), 5);
  const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.normalizedTime, 5.0f) << "a pass adds one";
}

TEST_F(AnimatorTest, NormalizedTimeAndTheFinishedStateFollowTheVirtualClock) {
  std::vector<std::string> finished;
  animator.onStateFinished = [&](int layer, const AnimatorStateInfo& state) {
    EXPECT_EQ(layer, 0);
    finished.push_back(state.name);
  };
  animator.Play("button_press", 0, 0);
  AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("button_press"));
  EXPECT_TRUE(info.IsName("Base Layer.button_press"));
  EXPECT_FALSE(info.IsName("Other.button_press"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0);
  EXPECT_FLOAT_EQ(info.length, 1);
  EXPECT_FALSE(info.loop);

  harness.Step(1, 0.25);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  animator.Play("button_press");  // already playing: goes on
  // Two more quarters on top of the first give 0.75. Had the second Play started the state again,
  // it would be at 0.5.
  harness.Step(2, 0.25);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
  EXPECT_TRUE(finished.empty());
  // Reaches 1.0. The callback runs before transitions are tested, so it still gets "button_press"
  // although the layer is in "empty" afterwards.
  harness.Step(1, 0.25);
  ASSERT_EQ(finished, std::vector<std::string>{"button_press"});
  // Its exit-time transition leads on to "empty" at the end.
  EXPECT_EQ(Current(), "empty");

  animator.Play("button_press", 0, 0.5f);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  // From 0.5 two quarters reach the end again; entering the state anew has cleared the mark that
  // its end was reported.
  harness.Step(2, 0.25);
  EXPECT_EQ(finished.size(), 2u) << "once for each entry";
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhileTheGameClockStands) {
  harness.engine().SetTimeScale(0);
  animator.Play("button_press", 0, 0);
  harness.Step(2, 0.25);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  animator.updateMode = Animator::UpdateMode::UnscaledTime;
  animator.speed = 2;
  // A quarter second of unscaled time at speed 2 moves the one-second clip by 0.5.
  harness.Step(1, 0.25);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, ACrossFadeEndsInTheNewState) {
  animator.Play("pulse");
  harness.Step(1, 0.25);
  animator.CrossFadeInFixedTime("button_press", 0.5f);
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_EQ(Current(), "pulse") << "the state fading out stays current during the fade";
  EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "button_press");
  // Half of the 0.5 second fade has passed; the next step completes it.
  harness.Step(1, 0.25);
  EXPECT_TRUE(animator.IsInTransition(0));
  harness.Step(1, 0.25);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(Current(), "button_press");
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "it ran during the fade";

  // A fade of no time, as a tap selection asks for, is there at once.
  animator.CrossFade("pulse", 0);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_EQ(Current(), "pulse");
}

TEST_F(AnimatorTest, TriggersTakeTransitionsOnceAndAreUsedUp) {
  EXPECT_EQ(Current(), "hidden");
  animator.SetTrigger("Enter");
  harness.Step();
  EXPECT_EQ(Current(), "shown");
  animator.SetTrigger("Exit");
  // The first frame takes "Exit" to "hidden"; the second gives a leftover "Enter" the chance to
  // show itself.
  harness.Step(2);
  // Had "Enter" stayed set, the transition from any state would have brought "shown" back.
  EXPECT_EQ(Current(), "hidden");

  animator.SetTrigger("Exit");  // no transition from "hidden" uses it: it waits
  harness.Step(3);
  EXPECT_EQ(Current(), "hidden");
  animator.SetTrigger("Enter");
  harness.Step();
  EXPECT_EQ(Current(), "shown");
  // A layer takes one transition per step, so "Exit" had to wait for this frame although "shown"
  // was already reached in the last one.
  harness.Step();
  EXPECT_EQ(Current(), "hidden") << "the waiting trigger is taken as soon as a transition uses it";

  // Misspelt on purpose, to get the warning for an unknown parameter.
  animator.SetTrigger("Entre");
  EXPECT_TRUE(harness.Log().Contains("no parameter \"Entre\""));
  animator.SetBool("Enter", true);
  EXPECT_TRUE(harness.Log().Contains("\"Enter\" is a Trigger, not a Bool"));
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheStepOfTheOldOne) {
  // The press animation's end event switches to "empty" itself, as an animated button does.
  receiver.onFinished = [&] { animator.Play("pulse", 0, 0); };
  animator.Play("button_press", 0, 0);
  // One frame passes both events of the press. The second calls Play, which raises the layer's
  // change count, so the step stops before it tests the exit time.
  harness.Step(1, 1.0);
  EXPECT_EQ(Current(), "pulse") << "not the exit-time transition to \"empty\"";
  // "pulse" was entered during this frame and so has not moved yet.
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  harness.Step(1, 0.5);
  EXPECT_EQ(receiver.Count("half"), 2) << "the press's half, then the pulse's";
}

TEST_F(AnimatorTest, EventsHandTheirArgumentAndReportAMissingReceiver) {
  auto c = std::make_shared<AnimatorController>();
  AnimationEvent speed = Event(0.1f, "OnSpeed"), label = Event(0.2f, "OnLabel");
  // The operation's argument type decides which field is handed over: OnSpeed takes the float and
  // OnLabel the string.
  speed.floatParameter = 3;
  label.stringParameter = "ready";
  c->clips = {Clip("go", 1, false, {speed, label, Event(0.3f, "NobodyHasThis")})};
  c->layers.emplace_back().states.push_back(State("go"));
  animator.SetRuntimeAnimatorController(c);
  // Half a second passes all three events. The one without a receiver is only logged, and the two
  // before it still arrive.
  harness.Step(1, 0.5);
  ASSERT_EQ(receiver.calls.size(), 2u);
  EXPECT_EQ(receiver.calls[0].what, "speed 3");
  EXPECT_EQ(receiver.calls[1].what, "label ready");
  EXPECT_TRUE(harness.Log().Contains("\"NobodyHasThis\" of the clip \"go\" has no receiver on \"Button\""));
}

TEST_F(AnimatorTest, CurvesMoveTheObjectsBelowAndFadeAGraphic) {
  SceneObject& label = button.CreateChild("Label");
  Image& image = label.AddComponent<Image>();
  AnimationClip slide = Clip("slide", 1, false);
  // An empty path means the animator's own object; "Label" names the child below it.
  slide.curves.push_back({"", "localPosition.x", {{0, 0}, {1, 10}}});
  slide.curves.push_back({"Label", "color.a", {{0, 0}, {0.5f, 1}}});
  slide.curves.push_back({"Label", "localEulerAngles.z", {{0, 0}, {1, 90}}});
  auto c = std::make_shared<AnimatorController>();
  c->clips = {slide};
  c->layers.emplace_back().states.push_back(State("slide"));
  button.transform().SetLocalPosition({0, 2, 3});
  animator.SetRuntimeAnimatorController(c);

  // A quarter second in, the values are 10 * 0.25 = 2.5 and 90 * 0.25 = 22.5. The alpha curve
  // lasts only 0.5 seconds and is therefore half done.
  harness.Step(1, 0.25);
  EXPECT_FLOAT_EQ(button.transform().localPosition().x, 2.5f);
  EXPECT_FLOAT_EQ(button.transform().localPosition().y, 2) << "axes without a curve keep their values";
  EXPECT_FLOAT_EQ(image.color.a, 0.5f);
  EXPECT_NEAR(label.transform().localEulerAngles().z, 22.5f, 1e-3f);
  // Brings the state to 1.25 seconds, past the last key of each curve.
  harness.Step(4, 0.25);
  EXPECT_FLOAT_EQ(button.transform().localPosition().x, 10) << "held at the end";
  EXPECT_FLOAT_EQ(image.color.a, 1);
}

class AnimatorAssetTest : public ::testing::Test {
 protected:
  AnimatorAssetTest() { Assets::Current().SetRoot(root); }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((root / name).parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(root / name) << text;
  }

  testing_support::EngineHarness harness;
  // Needs the harness's folder, so it must stay declared after the harness.
  std::filesystem::path root = harness.dataFolder() / "assets";
};

TEST_F(AnimatorAssetTest, AControllerFromSceneDataPlaysItsDefaultState) {
  // The states name no clips and so play the clips named like themselves. The default is the
  // second state, which shows that `defaultState` is used and not merely the first entry.
  Write("anim/scrollbar.asset.json", R"({"type": "AnimatorController", "fields": {
    "clips": [{"name": "ScrollbarShow", "length": 0.5, "curves": [{"property": "color.a", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}]},
              {"name": "ScrollbarHide", "length": 0.5, "curves": [{"property": "color.a", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}]}],
    "layers": [{"defaultState": "ScrollbarHide", "states": [{"name": "ScrollbarShow"}, {"name": "ScrollbarHide"}]}]}})");
  std::string error;
  ASSERT_TRUE(SceneFile::LoadText(R"({"objects": [{"name": "Bar", "components": [
      {"type": "Image"}, {"type": "Animator", "fields": {"runtimeAnimatorController": "anim/scrollbar"}}]}]})",
                                  "bar.scene.json", harness.scene(), error))
      << error;
  SceneObject* bar = harness.scene().GetRootObjects().front();
  auto* animator = bar->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "ScrollbarHide");
  ASSERT_EQ(animator->runtimeAnimatorController()->animationClips().size(), 2u);
  EXPECT_EQ(animator->runtimeAnimatorController()->animationClips()[0].name, "ScrollbarShow") << "in clip order";
  harness.Step(1, 0.25);
  EXPECT_FLOAT_EQ(bar->GetComponent<Image>()->color.a, 0.5f) << "half hidden";
  animator->Play("ScrollbarShow");
  // The show clip starts at alpha 0 and rises to 1 over 0.5 seconds, so one quarter-second frame
  // gives 0.5 and the next one 1.
  harness.Step(1, 0.25);
  EXPECT_FLOAT_EQ(bar->GetComponent<Image>()->color.a, 0.5f) << "half shown";
  harness.Step(1, 0.25);
  EXPECT_FLOAT_EQ(bar->GetComponent<Image>()->color.a, 1);
}

TEST_F(AnimatorAssetTest, AControllerThatDoesNotFitIsRefusedWithItsReason) {
  struct Case {
    const char* fields;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "b", "hasExitTime": true}]}]}]})", "no state \"b\""},
      {R"({"parameters": [{"name": "go"}], "layers": [{"states": [{"name": "a"}], "anyStateTransitions": [{"to": "a", "conditions": [{"parameter": "go", "mode": "Sometimes"}]}]}]})",
       "unknown condition mode \"Sometimes\""},
      {R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a"}]}]}]})", "needs a condition or an exit time"},
      {R"({"clips": [{"name": "c", "curves": [{"property": "position.w", "keys": [{"time": 0, "value": 1}]}]}], "layers": [{"states": [{"name": "c"}]}]})",
       "unknown property \"position.w\""},
      {R"({"parameters": [{"name": "p", "type": "Text"}], "layers": [{"states": [{"name": "a"}]}]})", "unknown type \"Text\""},
      {R"({"layers": [{"states": []}]})", "has no states"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Each case gets a file name of its own, so that none can be answered by the asset of another.
    const std::string name = "anim/bad" + std::to_string(n++);
    Write(name + ".asset.json", std::string(R"({"type": "AnimatorController", "fields": )") + c.fields + "}");
    std::string error;
    EXPECT_EQ(Assets::Current().Load<AnimatorController>(name, &error), nullptr);
    // Looks for a part of the message only, because Check puts the place of the problem around the
    // reason.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
