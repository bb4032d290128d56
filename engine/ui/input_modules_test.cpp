/*
 * Checks how input modules turn controller rays, gaze, touches and typed text into UI events, by
 * playing them against one small scene. Load builds the scene, switches on the simulated headset
 * and runs a frame; a test then sets poses, triggers or touches and runs a frame for each step.
 * Recorder logs what its button receives, so tests can compare whole event sequences as well as
 * click counts. Distributing runs the other modules, which is needed because the event system has
 * only its current module process input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ray_pointer_input_module.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/world/camera.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace engine {
namespace {

// Writes down the pointer events it gets and counts clicks.
class Recorder : public Component, public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                 public IPointerUpHandler, public IPointerClickHandler {
 public:
  // In order of arrival and never cleared, so an expected list covers everything since the scene
  // was loaded.
  std::vector<std::string> events;
  int clicks = 0;
  void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override {
    events.push_back("click");
    ++clicks;
  }
};

// Makes itself the current module and processes every other module of the event system, so that all of
// them deliver their events in the same frame.
class Distributing : public BaseInputModule {
 public:
  // Runs before the event system chooses its current module. As the first module that wants to be
  // active is chosen, this one moves itself to the front: {standalone, ray, this} becomes {this,
  // standalone, ray}.
  void UpdateModule() override {
    EventSystem* system = eventSystem();
    system->ChangeEventModule(this);
    system->UpdateModules();
    std::vector<Ref<BaseInputModule>> modules = system->systemInputModules();
    // Removed before it is put back in front, so that the list does not hold it twice.
    std::erase_if(modules, [this](const Ref<BaseInputModule>& m) { return m.Get() == this; });
    modules.insert(modules.begin(), Ref<BaseInputModule>(this));
    system->SetSystemInputModules(std::move(modules));
  }
  void Process() override {
    // Works on a copy, since the events sent by a module may change the event system's list.
    std::vector<Ref<BaseInputModule>> modules = eventSystem()->systemInputModules();
    for (const Ref<BaseInputModule>& m : modules) {
      // An earlier module's events may have destroyed this one. Skipping itself keeps Process from
      // calling itself without end.
      if (m.IsAlive() && m.Get() != this) m->Process();
    }
  }
};

// JSON for a button of 100 x 60 units that records its events; the position is relative to its
// anchor in the parent.
std::string ButtonAt(const std::string& name, Vector2 position) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [)" +
         std::to_string(position.x) + "," + std::to_string(position.y) +
         R"(], "sizeDelta": [100, 60]}}, {"type": "Image"}, {"type": "Recorder"}]})";
}

// A rig one metre up with the main camera, an event system with the given modules, and a world-space
// board 2 m ahead: 400 x 300 canvas units at 0.01 m each, with the button "Ok" whose centre is at
// (1, 1.5, 2) and which spans x 0.5..1.5 and y 1.2..1.8. A screen canvas holds the button "Tap".
class InputModulesTest : public ::testing::Test {
 protected:
  // The scene text names the type "Recorder", so it has to be registered before Load.
  InputModulesTest() : ui(harness, {1000, 1000}) { TypeRegistry::Current().RegisterComponent<Recorder>("Recorder"); }

  // `modules` is spliced in right behind the EventSystem component, so a list of modules must
  // begin with a comma.
  void Load(const std::string& modules) {
    std::string json = R"({"objects": [
      {"name": "Rig", "position": [0, 1, 0], "children": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera"}]}]},
      {"name": "Events", "components": [{"type": "EventSystem"})" + modules + R"(]},
      {"name": "Board", "position": [0, 1, 2], "scale": [0.01, 0.01, 0.01], "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [400, 300]}},
        {"type": "Canvas", "fields": {"renderMode": 2}}, {"type": "GraphicRaycaster"}],
       "children": [)" + ButtonAt("Ok", {100, 50}) + R"(]},
      {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [)" + ButtonAt("Tap", {0, 0}) + R"(]}]})";
    // A failed ASSERT returns from Load only; the calling test goes on.
    ASSERT_TRUE(ui.LoadSceneText(json));
    XRSettings::LoadDeviceByName(XRSettings::kSimulatedHeadset);
    XRSettings::SetEnabled(true);
    // Rays are tested against the last canvas update, so one frame has to pass before a test aims
    // at anything.
    ui.Frame();
  }
  // Usable only after Load, which loads the device.
  SimulatedHeadset& Headset() { return *XRSystem::Current().Device<SimulatedHeadset>(); }
  // Points the controller, held at `from` in the world, at `target` (the rig is not turned).
  void Aim(XRNode hand, Vector3 from, Vector3 target) {
    // Controller poses are relative to the rig, which stands at y 1: a hand at height 0.7 in the
    // world is passed as -0.3.
    Headset().SetControllerPose(hand, Pose{from - Vector3{0, 1, 0}, Quaternion::LookRotation(target - from)});
  }
  Recorder& Ok() { return *ui.Find<Recorder>("Board/Ok"); }
  Recorder& Tap() { return *ui.Find<Recorder>("Screen/Tap"); }
  RayPointerInputModule& Pointer() { return *ui.Find<RayPointerInputModule>("Events"); }

  static constexpr Vector3 kHand{0.2f, 0.7f, 0.4f};
  // The centre of "Ok": the board's (0, 1, 2) plus (100, 50) units at 0.01 m each.
  static constexpr Vector3 kOk{1, 1.5f, 2};

  // Declared before ui, which is constructed from it.
  testing_support::EngineHarness harness;
  testing_support::UiDriver ui;
};

TEST_F(InputModulesTest, TheControllersTriggerPressesAWorldSpaceButton) {
  Load(R"(, {"type": "RayPointerInputModule", "fields": {"hand": 2}})");
  Aim(XRNode::RightHand, kHand, kOk);
  ui.Frame();
  // Pointing alone enters the button; no press is sent without the trigger.
  EXPECT_EQ(Ok().events, (std::vector<std::string>{"enter"}));
  // The right hand's laser is looked up under the pointer id -12; the gaze test below uses -10.
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(-12));
  ASSERT_TRUE(Pointer().hitPoint().has_value());
  EXPECT_NEAR(Pointer().hitPoint()->x, 1, 1e-3f);
  EXPECT_NEAR(Pointer().hitPoint()->y, 1.5f, 1e-3f);

  Headset().SetTrigger(XRNode::LeftHand, 1);
  ui.Frame();
  EXPECT_EQ(Ok().events.size(), 1u) << "the other hand's trigger is not this pointer's button";
  Headset().SetTrigger(XRNode::LeftHand, 0);
  Headset().SetTrigger(XRNode::RightHand, 1);
  // Press and release need a frame each, or the module would not see the trigger go down.
  ui.Frame();
  Headset().SetTrigger(XRNode::RightHand, 0);
  ui.Frame();
  EXPECT_EQ(Ok().clicks, 1);
  Aim(XRNode::RightHand, kHand, {-1, 1.5f, 2});  // the empty left half of the board
  ui.Frame();
  // The click comes after the release, and the exit only once the ray has left.
  EXPECT_EQ(Ok().events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

  // Pressed on the button, released elsewhere: no click.
  Aim(XRNode::RightHand, kHand, kOk);
  Headset().SetTrigger(XRNode::RightHand, 1);
  ui.Frame();
  // Aim and trigger change before the same frame, so the release already falls on the empty part
  // of the board.
  Aim(XRNode::RightHand, kHand, {-1, 1.5f, 2});
  Headset().SetTrigger(XRNode::RightHand, 0);
  ui.Frame();
  EXPECT_EQ(Ok().clicks, 1);
  EXPECT_EQ(Tap().events.size(), 0u) << "a ray pointer does not reach screen canvases";
}

TEST_F(InputModulesTest, AFieldTheControllerSelectedTakesTheKeyboardsText) {
  Load(R"(, {"type": "RayPointerInputModule", "fields": {"hand": 2}})");
  // Added in code without a label or placeholder, so the test reads the field's text directly.
  auto& field = ui.Find("Board/Ok")->AddComponent<InputField>();
  Aim(XRNode::RightHand, kHand, kOk);
  Headset().SetTrigger(XRNode::RightHand, 1);
  ui.Frame();
  Headset().SetTrigger(XRNode::RightHand, 0);
  ui.Frame();
  // The press has selected the field, which focused it; without focus it would ignore the typed
  // text.
  ui.Type("reef");
  EXPECT_EQ(field.text(), "reef");
}

// The hand is about 1.96 m from the button's centre, the length of (0.8, 0.8, 1.6), so a reach of
// 1 falls short and 2.1 is enough. The board spans x -2 to 2, so a ray towards x 3 passes beside
// it. From behind and the other way, the ray runs against the board's forward axis and is refused
// for that.
TEST_F(InputModulesTest, ARayThatDoesNotMeetTheButtonsFrontInReachHitsNothing) {
  Load(R"(, {"type": "RayPointerInputModule", "fields": {"hand": 2}})");
  struct Case {
    const char* what;
    Vector3 from, target;
    float reach;
    bool hits;
  };
  const Case cases[] = {
      {"aimed at it", kHand, kOk, 100, true},
      {"from behind the board", {1, 1.5f, 4}, kOk, 100, false},
      {"beside the board", kHand, {3, 1.5f, 2}, 100, false},
      {"the other way", kHand, {1, 1.5f, -2}, 100, false},
      {"out of reach", kHand, kOk, 1, false},
      {"just in reach", kHand, kOk, 2.1f, true},
  };
  // The cases share one pointer, so a miss after a hit also checks that the old target is let go.
  for (const Case& c : cases) {
    Pointer().maxDistance = c.reach;
    Aim(XRNode::RightHand, c.from, c.target);
    ui.Frame();
    EXPECT_EQ(Pointer().pointerData().pointerEnter.Get() == &Ok().sceneObject(), c.hits) << c.what;
  }
  Headset().SetControllerTracked(XRNode::RightHand, false);
  Pointer().maxDistance = 100;
  // Pose and reach are those of a hit, so only the lost tracking can explain the miss.
  Aim(XRNode::RightHand, kHand, kOk);
  ui.Frame();
  EXPECT_FALSE(Pointer().PointerRay().has_value()) << "an untracked controller has no laser";
  EXPECT_EQ(Pointer().pointerData().pointerEnter.Get(), nullptr);
}

TEST_F(InputModulesTest, TheHeadsGazePointsAndTheTriggerPresses) {
  // With source 1 the ray comes from the head, while the hand still names the controller whose
  // trigger presses.
  Load(R"(, {"type": "RayPointerInputModule", "fields": {"source": 1, "hand": 2}})");
  // The head sits at the rig's origin (1 m up) and looks at the button.
  Headset().SetHeadPose({{0, 0, 0}, Quaternion::LookRotation(kOk - Vector3{0, 1, 0})});
  Aim(XRNode::RightHand, kHand, {-3, 1, 2});  // the laser points elsewhere; only its trigger counts
  ui.Frame();
  Headset().SetTrigger(XRNode::RightHand, 1);
  ui.Frame();
  Headset().SetTrigger(XRNode::RightHand, 0);
  ui.Frame();
  EXPECT_EQ(Ok().clicks, 1);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(-10));
}

// First shows that one module alone gets to act, then that Distributing lets both act in the same
// frames.
TEST_F(InputModulesTest, ADistributingModuleLetsTheTouchScreenAndTheControllerActInOneFrame) {
  Load(R"(, {"type": "StandaloneInputModule"}, {"type": "RayPointerInputModule", "fields": {"hand": 2}})");
  Aim(XRNode::RightHand, kHand, kOk);
  // Touch and trigger go down before one frame and up before the next, so each pointer could
  // complete a click.
  auto pressBoth = [&] {
    ui.input().BeginTouch(0, ui.CenterOf("Screen/Tap"));
    Headset().SetTrigger(XRNode::RightHand, 1);
    ui.Frame();
    ui.input().EndTouch(0);
    Headset().SetTrigger(XRNode::RightHand, 0);
    ui.Frame();
  };
  pressBoth();
  EXPECT_EQ(Tap().clicks, 1);
  EXPECT_EQ(Ok().clicks, 0) << "only the current module, the first, processes";
  EXPECT_TRUE(dynamic_cast<StandaloneInputModule*>(EventSystem::current()->currentInputModule()));

  // Takes over by itself in its UpdateModule on the next frame; the test does not reorder the
  // list.
  auto& distributing = ui.Find("Events")->AddComponent<Distributing>();
  pressBoth();
  EXPECT_EQ(EventSystem::current()->currentInputModule(), &distributing);
  EXPECT_EQ(EventSystem::current()->systemInputModules().front().Get(), &distributing);
  // The second from the touch, counted on from the first round; the controller's click below is
  // its first.
  EXPECT_EQ(Tap().clicks, 2);
  EXPECT_EQ(Ok().clicks, 1);
  // A single "enter" shows that the ray module sent nothing at all during the first round.
  EXPECT_EQ(Ok().events, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

TEST_F(InputModulesTest, EventsComeThroughTheCanvassWorldCameraElseTheMainOne) {
  Load("");
  auto* board = ui.Find<GraphicRaycaster>("Board");
  auto* screen = ui.Find<GraphicRaycaster>("Screen");
  Camera* main = Camera::main();
  ASSERT_NE(main, nullptr);
  // The board has no world camera yet and is not an overlay, so it falls back to the main camera.
  EXPECT_EQ(board->eventCamera(), main);
  EXPECT_EQ(screen->eventCamera(), nullptr) << "an overlay canvas needs no camera";
  Camera& rigCamera = harness.scene().CreateObject("Other rig").AddComponent<Camera>();
  ui.Find<Canvas>("Board")->worldCamera = &rigCamera;
  ui.Find<Canvas>("Screen")->worldCamera = &rigCamera;
  // Once assigned, the world camera replaces the main one for the board and the null of the
  // overlay canvas.
  EXPECT_EQ(board->eventCamera(), &rigCamera);
  EXPECT_EQ(screen->eventCamera(), &rigCamera);
}

TEST_F(InputModulesTest, AnEventSystemWithoutModulesGetsTheStandaloneOne) {
  Load("");
  EventSystem* system = EventSystem::current();
  ASSERT_NE(system, nullptr);
  // The scene lists no module, so the event system must have added this one itself.
  EXPECT_NE(system->GetComponent<StandaloneInputModule>(), nullptr);
  EXPECT_EQ(system->currentInputModule(), system->GetComponent<StandaloneInputModule>());
  ui.Tap("Screen/Tap");
  EXPECT_EQ(Tap().clicks, 1);

  // A disabled module leaves the list; with none left nothing processes.
  system->GetComponent<StandaloneInputModule>()->SetEnabled(false);
  // Disabling calls ForgetModule at once, so the list is empty without a frame in between.
  EXPECT_TRUE(system->systemInputModules().empty());
  ui.Tap("Screen/Tap");
  // Still the one click from before: the second tap reached no module.
  EXPECT_EQ(Tap().clicks, 1);
  EXPECT_EQ(system->currentInputModule(), nullptr);
}

}  // namespace
}  // namespace engine
