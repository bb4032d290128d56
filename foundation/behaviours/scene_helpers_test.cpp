/*
 * Drives the scene behaviours and the on-screen joystick through a simulated engine, with a fresh
 * harness for each test, and checks the state they leave behind. Most objects are put together in
 * code; the joystick's scene is loaded from JSON text, which wires its knob by path. Apart from
 * the check made at creation, the tests change input, orientation or the clock, run frames so that
 * the behaviours can react, and then read the result.
 */
#include <gtest/gtest.h>

#include "engine/device/orientation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/world/animator.h"
#include "engine/world/animator_controller.h"
#include "foundation/behaviours/behaviour_types.h"
#include "foundation/behaviours/joystick_control.h"
#include "foundation/behaviours/scene_helpers.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace KestrionCommons::Utils {
namespace {

using engine::Vector2;

TEST(SceneHelpersTest, NeverSleepKeepsTheScreenAwakeFromCreation) {
  testing_support::EngineHarness harness;
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
  // No frame is run before the check below, so the change has to come from Awake, during
  // AddComponent.
  harness.scene().CreateObject("Awake").AddComponent<NeverSleep>();
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST(SceneHelpersTest, LookAtCameraYTakesOnlyTheCamerasYaw) {
  testing_support::EngineHarness harness;
  engine::SceneObject& eye = harness.scene().CreateObject("Eye");
  // The test never sets mainCamera, so the board has to find this camera itself; the tag marks it
  // as the main one.
  eye.tag = engine::Camera::kMainCameraTag;
  eye.AddComponent<engine::Camera>();
  // The three angles are non-zero and different, so a copied pitch or roll, or two swapped axes,
  // would show: just the 70 may reach the board.
  eye.transform().SetEulerAngles({30, 70, 10});
  auto& board = harness.scene().CreateObject("Board").AddComponent<LookAtCameraY>();
  harness.Step();
  const engine::Vector3 angles = board.transform().eulerAngles();
  EXPECT_NEAR(angles.x, 0, 1e-3);
  EXPECT_NEAR(angles.y, 70, 1e-3);
  EXPECT_NEAR(angles.z, 0, 1e-3);
}

// Builds a controller with one layer and two 0.25 s states, each named like its clip. Showing is
// the default state, so a bar found in ScrollbarHide was sent there by ScrollbarAnim and not by
// the animator's own start.
std::shared_ptr<engine::AnimatorController> ScrollbarController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer layer;
  for (const char* name : {"ScrollbarShow", "ScrollbarHide"}) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = 0.25f;
    controller->clips.push_back(clip);
    engine::AnimatorState state;
    state.name = name;
    state.clip = name;
    layer.states.push_back(state);
  }
  layer.defaultState = "ScrollbarShow";
  controller->layers = {layer};
  return controller;
}

TEST(SceneHelpersTest, AShownScrollbarHidesThreeSecondsAfterTheFirstShow) {
  testing_support::EngineHarness harness;
  engine::SceneObject& bar = harness.scene().CreateObject("Bar");
  auto& animator = bar.AddComponent<engine::Animator>();
  animator.SetRuntimeAnimatorController(ScrollbarController());
  auto& anim = bar.AddComponent<ScrollbarAnim>();
  auto state = [&] { return animator.GetCurrentAnimatorStateInfo(0).name; };
  harness.Step();
  EXPECT_EQ(state(), "ScrollbarHide") << "hidden when the scene starts";
  anim.ShowScrollbar();
  harness.Step();
  EXPECT_EQ(state(), "ScrollbarShow");
  // The second show comes 2 s after the first. At 2.9 s the bar still shows and at 3.1 s it is
  // hidden; had the second call restarted the wait, it would stay until about 5 s.
  harness.AdvanceTime(2);
  anim.ShowScrollbar();  // while showing: the 3 s are not extended
  harness.AdvanceTime(0.9);
  EXPECT_TRUE(anim.showingScrollBar);
  harness.AdvanceTime(0.2);
  EXPECT_FALSE(anim.showingScrollBar);
  EXPECT_EQ(state(), "ScrollbarHide");
}

TEST(SceneHelpersTest, VrCanvasEnablerSwitchesTheCanvasPointerComponent) {
  testing_support::EngineHarness harness;
  engine::SceneObject& canvas = harness.scene().CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  auto& raycaster = canvas.AddComponent<engine::GraphicRaycaster>();
  auto& enabler = canvas.AddComponent<VrCanvasEnabler>();
  auto& lonely = harness.scene().CreateObject("Plain").AddComponent<VrCanvasEnabler>();
  // The test leaves vrCanvasComponent unset on both enablers, so this frame lets Start run before
  // SetEnabled is called.
  harness.Step();
  enabler.SetEnabled(false);
  EXPECT_FALSE(raycaster.enabled());
  enabler.SetEnabled(true);
  EXPECT_TRUE(raycaster.enabled());
  lonely.SetEnabled(false);  // nothing to switch
  EXPECT_FALSE(lonely.vrCanvasComponent);
}

// Puts a 300 × 300 pad with a 40 × 40 knob on a 1000 × 1000 screen. The pad's offset of (-400,
// -400) from the screen centre (500, 500) gives the centre (100, 100) that the tests measure
// pointer and knob from.
class Joystick : public ::testing::Test {
 protected:
  Joystick() : ui_(harness_, {1000, 1000}) {
    // The scene text names components by type, so the types must be registered before it is
    // loaded.
    RegisterBehaviourTypes(engine::TypeRegistry::Current());
    // The background around (100, 100), the knob at its centre.
    EXPECT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [{"name": "Pad", "components": [
           {"type": "RectTransform", "fields": {"anchoredPosition": [-400, -400], "sizeDelta": [300, 300]}}, {"type": "Image"},
           {"type": "JoystickControl", "fields": {"joystick": "Canvas/Pad/Knob", "radio": 30}}],
         "children": [{"name": "Knob", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}},
           {"type": "Image", "fields": {"raycastTarget": false}}]}]}]}]})"));
    ui_.Frame();
  }
  Vector2 Knob() { return ui_.CenterOf("Canvas/Pad/Knob"); }
  JoystickControl& Control() { return *ui_.Find<JoystickControl>("Canvas/Pad"); }

  // Must stay declared before ui_, which is constructed from it: members are initialised in
  // declaration order and destroyed in reverse.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
};

TEST_F(Joystick, TheCentreIsRecordedOnceTheDeviceTurnsLandscapeLeft) {
  ui_.Frame(2);
  EXPECT_FALSE(Control().landscapechanged);
  EXPECT_EQ(Control().initPosition, (Vector2{0, 0}));
  engine::DeviceInput::ReportOrientation(engine::DeviceOrientation::LandscapeLeft);
  ui_.Frame();
  EXPECT_TRUE(Control().landscapechanged);
  EXPECT_EQ(Control().initPosition, (Vector2{100, 100}));
}

TEST_F(Joystick, TheKnobStaysWithinItsRadiusAndTheAxisFollows) {
  // The centre is recorded only after this report, as the test above shows, so it comes before the
  // drag.
  engine::DeviceInput::ReportOrientation(engine::DeviceOrientation::LandscapeLeft);
  ui_.Frame();
  ui_.input().MovePointer({100, 160});
  ui_.input().PressPointer();
  ui_.Frame();
  // The pointer is 60 above the centre, twice the radius of 30, so the knob stops at 100 + 30 =
  // 130 and the axis reaches its full length of 1.
  EXPECT_EQ(Knob(), (Vector2{100, 130})) << "moved onto the circle";
  EXPECT_EQ(Control().axis(), (Vector2{0, 1}));
  ui_.input().MovePointer({110, 100});
  ui_.Frame(2);
  // Inside the circle the knob sits under the pointer, and the axis is the offset over the radius:
  // 10 / 30 = 1/3.
  EXPECT_NEAR(Control().axis().x, 1 / 3.0f, 1e-5);
  EXPECT_NEAR(Control().axis().y, 0, 1e-5);
  EXPECT_EQ(Knob(), (Vector2{110, 100}));
  ui_.input().ReleasePointer();
  ui_.Frame();
  EXPECT_EQ(Control().axis(), (Vector2{0, 0}));
  EXPECT_EQ(Knob(), (Vector2{100, 100}));
}

}  // namespace
}  // namespace KestrionCommons::Utils
