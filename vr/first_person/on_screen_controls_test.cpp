/*
 * Drives the on-screen select button and joystick with simulated touches, to show that the event
 * system reaches them and that the joystick's axis gets through to the walker. The fixture loads a
 * small canvas from scene text; each case then finds its control by path, touches its centre and
 * runs frames so that the input is handled before anything is checked.
 */
#include <string>

#include "engine/data/type_registry.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_walker.h"
#include "playback/ui_kit/fixed_button.h"
#include "testing/ui_driver.h"
#include "vr/first_person/first_person_input.h"
#include "vr/first_person/virtual_joystick.h"
#include "vr/testing/vr_test_world.h"
#include "vr/vr_types.h"

namespace KestrionCommons::Vr::FirstPerson {
namespace {

// The first-person rig's screen: the select button on the right, the joystick on the left; fingers press
// them through the event system.
class OnScreenControlsTest : public vr_test::VrTest {
 protected:
  OnScreenControlsTest() : ui(harness, {1000, 1000}) {
    // The scene text names its components by type, so the types must be registered before it is
    // loaded.
    RegisterVrTypes(engine::TypeRegistry::Current());
    // Builds the scene text of one control: a 200 by 200 image, shifted sideways by x, with the
    // given component on it.
    auto box = [](const std::string& name, int x, const std::string& control) {
      return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [)" +
             std::to_string(x) + R"(, 0], "sizeDelta": [200, 200]}}, {"type": "Image"}, {"type": ")" + control + R"("}]})";
    };
    const std::string json = R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [)" + box("Select", 300, "FixedButton") + "," + box("Stick", -300, "VirtualJoystick") + "]}]}";
    EXPECT_TRUE(ui.LoadSceneText(json));
    ui.Frame();
  }

  testing_support::UiDriver ui;
};

TEST_F(OnScreenControlsTest, TheSelectButtonIsPressedWhileAFingerHoldsIt) {
  auto* select = ui.Find<FixedButton>("Canvas/Select");
  ASSERT_NE(select, nullptr);
  const engine::Vector2 at = ui.CenterOf("Canvas/Select");
  ui.input().BeginTouch(1, at);
  ui.Frame(3);
  EXPECT_TRUE(select->Pressed);
  // The shift of 400 is well past the button's half width of 100, so the finger is no longer over
  // it.
  ui.input().MoveTouch(1, at + engine::Vector2{400, 0});
  ui.Frame();
  EXPECT_TRUE(select->Pressed) << "held until lifted, wherever the finger went";
  ui.input().EndTouch(1);
  ui.Frame();
  EXPECT_FALSE(select->Pressed);
}

TEST_F(OnScreenControlsTest, TheJoystickWalksTheFirstPersonPlayer) {
  Floor();
  engine::SceneObject& player = Object("Player", {0, 1.1f, 0});
  player.AddComponent<engine::CharacterController>();
  auto& walker = player.AddComponent<engine::FirstPersonWalker>();
  auto& input = player.AddComponent<FirstPersonInput>();
  // Wired by hand, since the player is made in code while the joystick comes from the loaded
  // scene.
  input.walker = &walker;
  input.joystick = ui.Find<VirtualJoystick>("Canvas/Stick");
  ui.Frame(5);
  const engine::Vector2 at = ui.CenterOf("Canvas/Stick");
  ui.input().BeginTouch(1, at);
  ui.Frame();
  // Drags upwards in steps of 10, a frame each, as a finger would, ending at 90.
  for (int y = 20; y <= 90; y += 10) {
    ui.input().MoveTouch(1, at + engine::Vector2{0, static_cast<float>(y)});
    ui.Frame();
  }
  EXPECT_FLOAT_EQ(input.joystick->axis().y, 1) << "90 pixels is past the 60-pixel radius";
  // Taken after the drag, so only the following second of walking at full axis is measured.
  const float before = player.transform().position().z;
  harness.AdvanceTime(1);
  EXPECT_TRUE(walker.IsWalking());
  // Pushing the stick up walks along +Z, as the player has not been turned; one second should
  // cover about walkSpeed units.
  EXPECT_NEAR(player.transform().position().z - before, walker.walkSpeed, 0.2f);
  ui.input().EndTouch(1);
  ui.Frame(2);
  EXPECT_FALSE(walker.IsWalking());
  // Lifting the finger must bring the axis back to the centre, or the player would walk on.
  EXPECT_EQ(input.joystick->axis(), engine::Vector2{});
}

}  // namespace
}  // namespace KestrionCommons::Vr::FirstPerson
