/*
 * Checks the orbit viewer's numbers and the camera placement that follows from them, then drives
 * it through its control with simulated input. The fixture builds a focus with a camera child and
 * a view that is already reset, so the tests start at yaw 45, pitch 15 and zoom 0. State carries
 * over from line to line within a test, so the order of the calls matters.
 */
#include "playback/device/model_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "playback/device/model_view_control.h"
#include "testing/engine_harness.h"

namespace {

// A focus at the origin with the camera as its child, and the viewer over them.
class ModelViewTest : public ::testing::Test {
 protected:
  ModelViewTest() {
    engine::SceneObject& focus = harness.scene().CreateObject("Focus");
    camera = &focus.CreateChild("Camera").AddComponent<engine::Camera>();
    engine::SceneObject& holder = harness.scene().CreateObject("Viewer");
    // Held inactive so that Awake finds both references and its reset reaches the camera.
    holder.SetActive(false);
    view = &holder.AddComponent<ModelView>();
    view->_cameraFocus = engine::Ref<engine::SceneObject>(&focus);
    view->_camera = engine::Ref<engine::Camera>(camera);
    holder.SetActive(true);
  }
  engine::Vector3 CameraLocal() const { return camera->transform().localPosition(); }
  engine::Vector3 CameraWorld() const { return camera->transform().position(); }

  testing_support::EngineHarness harness;
  engine::Camera* camera = nullptr;
  ModelView* view = nullptr;
};

TEST_F(ModelViewTest, CreationResetsTheViewButKeepsTheZoom) {
  EXPECT_FLOAT_EQ(view->Yaw(), 45);
  EXPECT_FLOAT_EQ(view->Pitch(), 15);
  EXPECT_FLOAT_EQ(CameraLocal().y, 1);
  EXPECT_FLOAT_EQ(CameraLocal().z, -10);
  view->Zoom(0.3f);
  // Moves both angles away from their defaults, so that the reset has something to undo.
  view->Rotate(100, 100);
  view->ResetView();
  EXPECT_FLOAT_EQ(view->ZoomPercent(), 0.3f);
  EXPECT_FLOAT_EQ(view->Yaw(), 45);
  EXPECT_FLOAT_EQ(view->Pitch(), 15);
  // The camera is back at its default place although the percentage still says 0.3.
  EXPECT_FLOAT_EQ(CameraLocal().z, -10);
}

TEST_F(ModelViewTest, ZoomFollowsTheCurveAndStopsAtItsEnds) {
  struct Case {
    float step;
    float percent;
    float z;
  } cases[] = {
      {-0.5f, 0, -20}, {0.5f, 0.5f, -20 + 15 * (1 - std::pow(0.5f, 1.5f))}, {0.5f, 1, -5}, {0.7f, 1, -5}, {-1, 0, -20},
  };
  // The steps add up: -0.5 is cut to 0, two halves reach 1, 0.7 more changes nothing and -1
  // returns to 0.
  for (const Case& c : cases) {
    view->Zoom(c.step);
    EXPECT_FLOAT_EQ(view->ZoomPercent(), c.percent);
    EXPECT_NEAR(CameraLocal().z, c.z, 1e-4);
    EXPECT_FLOAT_EQ(CameraLocal().x, 0);
    EXPECT_FLOAT_EQ(CameraLocal().y, 0);
  }
  view->Zoom(0.5f);
  // Half way along the curve t is 1 - 0.5^1.5 = 0.646, so z is -20 + 15 * 0.646.
  EXPECT_NEAR(CameraLocal().z, -10.303f, 1e-3);
}

TEST_F(ModelViewTest, PitchStopsAtItsLimitsYawDoesNotAndTheCameraCirclesTheFocus) {
  view->Rotate(0, 1000);
  EXPECT_FLOAT_EQ(view->Pitch(), 70);
  view->Rotate(0, -1000);
  EXPECT_FLOAT_EQ(view->Pitch(), -30);
  view->Rotate(1000, 0);
  view->Rotate(1000, 0);
  // Each call adds 0.3 * 1000 = 300 to the starting 45, and nothing wraps at 360.
  EXPECT_FLOAT_EQ(view->Yaw(), 645);
  // Pitch 15 and yaw 45 at distance 20: the camera sits behind the focus, up by 20 sin 15 and back along
  // the diagonal by 20 cos 15 / sqrt 2 on each of x and z.
  view->SetYaw(45);
  view->SetPitch(15);
  // Moves the camera from its default position to the far end of the curve, 20 straight behind the
  // focus.
  view->Zoom(-1);
  // The setters only store the angles; an empty rotation writes them to the focus.
  view->Rotate(0, 0);
  const float pi = 3.14159265f;
  // Negative because the camera is behind the focus: about -13.66 on both axes.
  const float across = -20 * std::cos(15 * pi / 180) * std::sqrt(0.5f);
  EXPECT_NEAR(CameraWorld().x, across, 1e-3);
  EXPECT_NEAR(CameraWorld().y, 20 * std::sin(15 * pi / 180), 1e-3);
  EXPECT_NEAR(CameraWorld().z, across, 1e-3);
}

TEST_F(ModelViewTest, SliderWheelPinchAndDragDriveTheView) {
  engine::SceneObject& ui = harness.scene().CreateObject("Control");
  ui.SetActive(false);
  engine::Slider& slider = ui.CreateChild("Zoom").AddComponent<engine::Slider>();
  // Set before the control starts, which must take it over as its first comparison value.
  slider.SetValueWithoutNotify(0.2f);
  ModelViewControl& control = ui.AddComponent<ModelViewControl>();
  control._modelView = engine::Ref<ModelView>(view);
  control.slider = engine::Ref<engine::Slider>(&slider);
  ui.SetActive(true);
  harness.Step();
  EXPECT_FLOAT_EQ(control.currentvalue, 0.2f);

  slider.SetValue(0.9f);
  // A jump of 0.7 on the slider still counts as one step of 0.01.
  EXPECT_FLOAT_EQ(view->ZoomPercent(), 0.01f);
  control.OnsliderValueChanged(0.9f);
  // An equal value is not greater than the last one, so it counts as a step out.
  EXPECT_FLOAT_EQ(view->ZoomPercent(), 0);

  engine::InputState& input = engine::Input::state();
  input.Scroll({0, 2});
  harness.Step();
  // Two wheel notches give 2 / 10.
  EXPECT_FLOAT_EQ(view->ZoomPercent(), 0.2f);

  input.BeginTouch(0, {100, 100});
  input.BeginTouch(1, {200, 100});
  harness.Step();
  // Fingers that have just landed have not moved, so the pinch adds nothing.
  EXPECT_FLOAT_EQ(view->ZoomPercent(), 0.2f);
  input.MoveTouch(1, {250, 100});
  harness.Step();
  // The distance grows from 100 to 150, which adds 50 / 100 to the 0.2.
  EXPECT_NEAR(view->ZoomPercent(), 0.7f, 1e-5);
  EXPECT_TRUE(harness.Log().Contains("Double touch recog"));

  engine::PointerEventData drag;
  drag.delta = {10, 20};
  control.OnDrag(drag);
  // Yaw is 45 + 0.3 * 10 and pitch is 15 - 0.3 * 20.
  EXPECT_FLOAT_EQ(view->Yaw(), 48);
  EXPECT_FLOAT_EQ(view->Pitch(), 9);
}

}  // namespace
