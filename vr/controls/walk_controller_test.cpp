/*
 * Checks the walk control by raising a scripted driver's events and reading back the static step
 * events as text. The fixture wires one driver to one control and records a direction and distance
 * per step. The cases cover the touch threshold, the shared disabled switch, repeated
 * subscription, destruction and a control that gets its driver late.
 */
#include "vr/controls/walk_controller.h"

#include <functional>
#include <string>
#include <vector>

#include "vr/testing/vr_test_world.h"

namespace KestrionCommons::Vr::Controls {
namespace {

// Scripted controller input: the test raises the driver's events itself.
class ScriptedJoystick : public JoystickInputController {};

class WalkControllerTest : public vr_test::VrTest {
 protected:
  WalkControllerTest() {
    driver = &Object("Driver").AddComponent<ScriptedJoystick>();
    walk = &Object("Walk").AddComponent<WalkController>();
    // The driver has to be set before the first frame below, because that frame starts the control
    // and subscribes it.
    walk->inputController = driver;
    auto record = [this](const char* name) {
      // std::to_string prints six decimals, so a step of 4 is recorded as "forward 4.000000".
      return [this, name](float distance) { steps.push_back(std::string(name) + " " + std::to_string(distance)); };
    };
    WalkController::WalkForward.AddListener(record("forward"));
    WalkController::WalkBackwards.AddListener(record("back"));
    WalkController::StrafeLeft.AddListener(record("left"));
    WalkController::StrafeRight.AddListener(record("right"));
    harness.Step();
  }

  ScriptedJoystick* driver = nullptr;
  WalkController* walk = nullptr;
  std::vector<std::string> steps;
};

// The touch values sit on both sides of the threshold: 0.5 and -0.5 are exactly on it and raise
// nothing, 0.51 and -0.51 are past it.
TEST_F(WalkControllerTest, SticksStepAndTheTouchPadStepsOnlyPastHalfWay) {
  struct Case {
    const char* name;
    std::function<void(ScriptedJoystick&)> input;
    std::vector<std::string> steps;
  };
  const std::vector<Case> cases = {
      {"stick up", [](ScriptedJoystick& d) { d.OnStickUp.Invoke(); }, {"forward 4.000000"}},
      {"stick down", [](ScriptedJoystick& d) { d.OnStickDown.Invoke(); }, {"back 4.000000"}},
      {"stick left", [](ScriptedJoystick& d) { d.OnStickLeft.Invoke(); }, {"left 4.000000"}},
      {"stick right", [](ScriptedJoystick& d) { d.OnStickRight.Invoke(); }, {"right 4.000000"}},
      {"vertical 0.5", [](ScriptedJoystick& d) { d.OnVerticalTouched.Invoke(0.5f); }, {}},
      {"vertical -0.5", [](ScriptedJoystick& d) { d.OnVerticalTouched.Invoke(-0.5f); }, {}},
      {"vertical 0.51", [](ScriptedJoystick& d) { d.OnVerticalTouched.Invoke(0.51f); }, {"forward 4.000000"}},
      {"vertical -0.51", [](ScriptedJoystick& d) { d.OnVerticalTouched.Invoke(-0.51f); }, {"back 4.000000"}},
      {"horizontal 0.5", [](ScriptedJoystick& d) { d.OnHorizontalTouched.Invoke(0.5f); }, {}},
      {"horizontal 0.51", [](ScriptedJoystick& d) { d.OnHorizontalTouched.Invoke(0.51f); }, {"right 4.000000"}},
      {"horizontal -0.51", [](ScriptedJoystick& d) { d.OnHorizontalTouched.Invoke(-0.51f); }, {"left 4.000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    c.input(*driver);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(WalkControllerTest, DisabledRaisesNothingAndTheStepLengthIsTheControls) {
  WalkController::SetDisabled(true);
  driver->OnStickUp.Invoke();
  driver->OnVerticalTouched.Invoke(1);
  EXPECT_TRUE(steps.empty());
  WalkController::SetDisabled(false);
  // The length is read when the step is raised, so changing it after subscribing affects the very
  // next push.
  walk->stepDistance = 1.5f;
  driver->OnStickUp.Invoke();
  EXPECT_EQ(steps, std::vector<std::string>{"forward 1.500000"});
}

// The same handler can be registered twice: one push then runs StepForward twice and records two
// steps.
TEST_F(WalkControllerTest, EverySetInputControllerSubscribesAgain) {
  walk->SetInputController(*driver);
  driver->OnStickUp.Invoke();
  EXPECT_EQ(steps.size(), 2u) << "scene start and SetInputController";
  EXPECT_TRUE(walk->set);
}

// The recording listeners stay on the static events, so an empty list shows that the control
// itself stopped hearing the stick.
TEST_F(WalkControllerTest, ADestroyedControlLetsGoOfItsDriver) {
  engine::DestroyImmediate(walk->sceneObject());
  driver->OnStickUp.Invoke();
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(driver->OnStickUp.ListenerCount(), 0u);
}

// The fixture's own control still listens to the same driver. One push therefore records two
// steps, one from each control, since both raise the shared StrafeRight.
TEST_F(WalkControllerTest, AControlWithoutDriverWaitsForOne) {
  WalkController& idle = Object("Idle").AddComponent<WalkController>();
  harness.Step();
  EXPECT_FALSE(idle.set);
  idle.SetInputController(*driver);
  driver->OnStickRight.Invoke();
  EXPECT_EQ(steps, (std::vector<std::string>{"right 4.000000", "right 4.000000"}));
}

}  // namespace
}  // namespace KestrionCommons::Vr::Controls
