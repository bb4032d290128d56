/*
 * Loads a model, draws it through the orbit viewer in a real window and checks the colours of
 * single pixels. Two orbit angles half a turn apart must show the model's arm on opposite sides of
 * its body. The other sample points check that the background is drawn around the model and that
 * nothing spills out of the viewport.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/models/model_loader.h"
#include "engine/models/model_test_support.h"
#include "engine/world/camera.h"
#include "playback/device/model_view.h"
#include "testing/window_harness.h"

namespace {

using testing_support::WindowHarness;

// The viewer's camera draws into the right half of a 400 x 300 window, 5 from the focus after a full
// zoom, 60 degrees high: 150 / tan 30 = 260 pixels per unit of width at distance 1, so the model's arm,
// 1.5 beside its body, shows 1.5 / 5 * 260 = 78 pixels beside the middle of the half (x = 300).
TEST(ModelViewDraw, TheModelShowsInTheViewportFromEachOrbitAngle) {
  WindowHarness window(400, 300);
  ORVO_REQUIRE_WINDOW(window);
  testing_support::EngineHarness& harness = window.harness();
  engine::SceneObject& focus = harness.scene().CreateObject("Focus");
  engine::SceneObject& eye = focus.CreateChild("Camera");
  eye.tag = engine::Camera::kMainCameraTag;
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.backgroundColor = {0, 0, 1, 1};
  camera.rect = {0.5f, 0, 0.5f, 1};
  engine::SceneObject& holder = harness.scene().CreateObject("Viewer");
  // The holder stays inactive until the references are set, because the view's Awake resets the
  // camera and the focus through them.
  holder.SetActive(false);
  ModelView& view = holder.AddComponent<ModelView>();
  view._defaultAngles = {0, 0, 0};
  view._cameraFocus = engine::Ref<engine::SceneObject>(&focus);
  view._camera = engine::Ref<engine::Camera>(&camera);
  holder.SetActive(true);
  const auto folder = harness.dataFolder() / "bundle";
  engine::LoadedModel model;
  std::string error;
  ASSERT_TRUE(engine::LoadModel(model_test::WriteModel(folder, "robot", true), folder, harness.scene().CreateObject("Stage"),
                                model, error)) << error;
  view.Zoom(1);

  auto red = [](const std::array<int, 4>& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
  auto blue = [](const std::array<int, 4>& p) { return p[0] < 60 && p[1] < 60 && p[2] > 200; };
  const struct {
    float yaw;
    int armX, emptyX;
  } angles[] = {{0, 378, 222}, {180 / 0.3f, 222, 378}};
  for (const auto& angle : angles) {
    SCOPED_TRACE(angle.yaw);
    // Yaw adds up between calls, so each case starts from zero.
    view.SetYaw(0);
    view.Rotate(angle.yaw, 0);
    harness.Step();
    const auto shot = window.Shot();
    WindowHarness::Keep(*shot, "model_view_" + std::to_string(static_cast<int>(view.Yaw())));
    EXPECT_TRUE(red(WindowHarness::PixelAt(*shot, 300, 150)));
    EXPECT_TRUE(red(WindowHarness::PixelAt(*shot, angle.armX, 150)));
    EXPECT_TRUE(blue(WindowHarness::PixelAt(*shot, angle.emptyX, 150)));
    // Near the window's edge, clear of the model, the camera's blue background must show.
    EXPECT_TRUE(blue(WindowHarness::PixelAt(*shot, 300, 20)));
    // This point lies in the left half, outside the camera's rectangle, so it may have neither
    // colour.
    EXPECT_FALSE(blue(WindowHarness::PixelAt(*shot, 100, 150)));
    EXPECT_FALSE(red(WindowHarness::PixelAt(*shot, 100, 150)));
  }
}

}  // namespace
