/*
 * Checks the camera's conversions, matrices, list order and scene fields against numbers worked
 * out by hand for a 1000 x 500 screen. A fixture supplies an engine, its scene and one untagged
 * camera at the origin, and tests add further cameras where order or tags matter. Conversions are
 * run both ways and also compared with the drawing matrices, so the two routes to a pixel can't
 * drift apart unnoticed.
 */
#include "engine/world/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/data/scene_file.h"
#include "engine/ui/screen.h"
#include "engine/xr/xr_settings.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// Compares each component within 0.001; the text names the failing table row.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A 1000 x 500 screen and a camera with a 90 degree field of view: at distance d the view spans
// d up and down and 2d left and right.
class CameraTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the harness and the camera already exist here.
  CameraTest() {
    Screen::SetResolution(1000, 500);
    camera.fieldOfView = 90;
    camera.nearClipPlane = 0.3f;
  }
  // Cameras are enabled as they are added, so the order of calls is the order main() searches.
  Camera& AddCamera(const std::string& name, const std::string& tag = "") {
    SceneObject& o = harness.scene().CreateObject(name);
    o.tag = tag;
    return o.AddComponent<Camera>();
  }
  // Applies view, then projection, then the divide by w, giving positions from -1 to 1 across the
  // view.
  Vector3 Ndc(Vector3 world) const {
    Matrix4x4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Vector4 c = clip * Vector4{world.x, world.y, world.z, 1};
    return {c.x / c.w, c.y / c.w, c.z / c.w};
  }

  // Must stay declared before the camera, whose initialiser uses the harness's scene.
  testing_support::EngineHarness harness;
  Camera& camera = harness.scene().CreateObject("Camera").AddComponent<Camera>();
};

TEST_F(CameraTest, ScreenPointsBecomeRaysFromTheNearPlane) {
  struct Case {
    Vector2 screen;
    Vector3 origin, direction;
  };
  // The corner ray runs along (-2, -1, 1), whose length is the square root of 4 + 1 + 1.
  const float s6 = std::sqrt(6.0f);
  const Case cases[] = {
      {{500, 250}, {0, 0, 0.3f}, {0, 0, 1}},
      {{750, 375}, {0.3f, 0.15f, 0.3f}, {2.0f / 3, 1.0f / 3, 2.0f / 3}},  // viewport (0.75, 0.75): (d, d/2, d)
      {{0, 0}, {-0.6f, -0.3f, 0.3f}, {-2 / s6, -1 / s6, 1 / s6}},
  };
  for (const Case& c : cases) {
    Ray ray = camera.ScreenPointToRay(c.screen);
    std::string at = "screen " + std::to_string(c.screen.x) + "," + std::to_string(c.screen.y);
    ExpectNear(ray.origin, c.origin, at);
    ExpectNear(ray.direction, c.direction, at);
    // With the full-screen rectangle, viewport fractions are just pixels over 1000 and 500, so
    // both calls must give the same direction.
    ExpectNear(camera.ViewportPointToRay({c.screen.x / 1000, c.screen.y / 500}).direction, c.direction, at);
  }
}

TEST_F(CameraTest, WorldPointsAndScreenPointsRoundTripThroughAMovedCamera) {
  struct Case {
    Vector3 position, euler, world, screen;
  };
  // First row: at depth 2 the view reaches 4 sideways and 2 upwards, so (2, 1) is halfway out on
  // both axes, viewport 0.75, which is pixel 750 and 375.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {2, 1, 2}, {750, 375, 2}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {500, 250, 5}},
      // Yawed right: forward is +X and right is -Z; (6,2,-2) is 5 ahead and 5 to the right.
      {{1, 2, 3}, {0, 90, 0}, {6, 2, -2}, {750, 250, 5}},
      {{1, 2, 3}, {0, 90, 0}, {11, 2, 3}, {500, 250, 10}},
      // Pitched down 90: forward is -Y and up is +Z.
      {{0, 10, 0}, {90, 0, 0}, {0, 6, 2}, {500, 375, 4}},
  };
  for (const Case& c : cases) {
    // Position and angles are both set for every row, so no pose carries over from the row before.
    camera.transform().SetPosition(c.position);
    camera.transform().SetEulerAngles(c.euler);
    std::string at = "world " + std::to_string(c.world.x) + "," + std::to_string(c.world.y) + "," + std::to_string(c.world.z);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, at);
    ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, at);
    // The matrices the window draws with put the point where the screen point says.
    Vector3 ndc = Ndc(c.world);
    // Maps -1 to 1 onto 0 to 1 and then to pixels; the tolerance is a hundredth of a pixel.
    EXPECT_NEAR((ndc.x + 1) / 2 * 1000, c.screen.x, 1e-2f) << at;
    EXPECT_NEAR((ndc.y + 1) / 2 * 500, c.screen.y, 1e-2f) << at;
    EXPECT_NEAR(camera.worldToCameraMatrix().MultiplyPoint3x4(c.world).z, -c.screen.z, 1e-3f) << at << ": the view looks down -Z";
  }
  // The last row left the camera raised and pitched down; the depth checks below count from the
  // origin along +Z.
  camera.transform().SetPosition({0, 0, 0});
  camera.transform().SetEulerAngles({0, 0, 0});
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, -3}).z, -3, 1e-4f) << "behind the camera";
  EXPECT_NEAR(Ndc({0, 0, 0.3f}).z, -1, 1e-4f) << "near plane";
  EXPECT_NEAR(Ndc({0, 0, 1000}).z, 1, 1e-4f) << "far plane";
}

TEST_F(CameraTest, TheViewportRectIsClippedToTheScreenAndSetsTheAspect) {
  struct Case {
    Rect rect, pixels;
    float aspect;
  };
  // In the last row x runs from -0.25 to 0.25 and y from 0.5 to 1.5; clipping leaves 0 to 0.25 and
  // 0.5 to 1, which is 250 x 250 pixels and aspect 1.
  const Case cases[] = {
      {{0, 0, 1, 1}, {0, 0, 1000, 500}, 2},
      {{0.5f, 0, 0.5f, 1}, {500, 0, 500, 500}, 1},
      {{0.5f, 0, 1, 1}, {500, 0, 500, 500}, 1},  // the part beyond the screen is not drawn
      {{0, 0, 0.5f, 0.5f}, {0, 0, 500, 250}, 2},
      {{-0.25f, 0.5f, 0.5f, 1}, {0, 250, 250, 250}, 1},
  };
  for (const Case& c : cases) {
    camera.rect = c.rect;
    EXPECT_EQ(camera.pixelRect(), c.pixels) << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    EXPECT_FLOAT_EQ(camera.aspect(), c.aspect);
    // The centre of the camera's pixels looks straight ahead.
    ExpectNear(camera.ScreenPointToRay(c.pixels.center()).direction, {0, 0, 1});
    // A point on the forward axis must land in the middle of the clipped rectangle, not of the
    // screen.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {c.pixels.center().x, c.pixels.center().y, 5});
  }
  camera.SetAspect(1.5f);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.5f);
  camera.ResetAspect();
  // The rectangle from the last row is still set, so the aspect returns to 1 and not to the full
  // screen's 2.
  EXPECT_FLOAT_EQ(camera.aspect(), 1);
}

TEST_F(CameraTest, EachEyeSeesFromHalfTheSeparationBesideTheCamera) {
  camera.transform().SetPosition({1, 2, 3});
  camera.transform().SetEulerAngles({0, 90, 0});  // right is -Z
  camera.stereoSeparation = 0.064f;
  // With right along -Z the left eye is at z 3 + 0.032; each eye's own position must map to the
  // origin of its view.
  ExpectNear(camera.GetStereoViewMatrix(StereoscopicEye::Left).MultiplyPoint3x4({1, 2, 3.032f}), {0, 0, 0});
  ExpectNear(camera.GetStereoViewMatrix(StereoscopicEye::Right).MultiplyPoint3x4({1, 2, 2.968f}), {0, 0, 0});

  // Without XR an eye has the camera's aspect; in the phone viewer each eye has half the screen.
  EXPECT_NEAR(camera.GetStereoProjectionMatrix(StereoscopicEye::Left)(0, 0), 0.5f, 1e-5f);
  XRSettings::LoadDeviceByName(XRSettings::kPhoneViewer);
  XRSettings::SetEnabled(true);
  harness.Step();
  // This element is 1 / (aspect * tan 45): an aspect of 2 gives 0.5, while an eye 500 wide and 500
  // high gives 1.
  EXPECT_NEAR(camera.GetStereoProjectionMatrix(StereoscopicEye::Right)(0, 0), 1, 1e-5f);
  EXPECT_NEAR(camera.projectionMatrix()(0, 0), 0.5f, 1e-5f) << "the mono view keeps the screen's aspect";
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledTaggedOneOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
  Camera& disabled = AddCamera("Disabled", "MainCamera");
  // Disabling takes it off the list, so enabling it again further down puts it behind Player
  // although it was created earlier.
  disabled.SetEnabled(false);
  Camera& hidden = AddCamera("Hidden", "MainCamera");
  hidden.sceneObject().SetActive(false);
  Camera& player = AddCamera("Player", "MainCamera");
  Camera& overlay = AddCamera("Overlay");
  EXPECT_EQ(Camera::main(), &player);

  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &player) << "enabled later, so it comes after";
  // The loader takes the tag away; the return tags every active camera again.
  player.sceneObject().tag = "Untagged";
  // Hidden is tagged too but still inactive, so the search passes over it and reaches this one.
  EXPECT_EQ(Camera::main(), &disabled);
  disabled.sceneObject().tag.clear();
  hidden.sceneObject().SetActive(true);
  // Hidden is now the only active camera with the tag, so the result doesn't depend on where it
  // stands in the list.
  EXPECT_EQ(Camera::main(), &hidden);
  Destroy(hidden.sceneObject());
  // The object is destroyed and the engine stepped before the list is read again; no tagged camera
  // is left then.
  harness.Step();
  EXPECT_EQ(Camera::main(), nullptr);
  // Tags are read on each search, so tagging a camera long after it was enabled is enough.
  overlay.sceneObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), &overlay);
}

TEST_F(CameraTest, AllCamerasAreTheEnabledOnesInDepthOrder) {
  Camera& back = AddCamera("Back");
  back.depth = -1;
  Camera& front = AddCamera("Front");
  front.depth = 5;
  Camera& off = AddCamera("Off");
  off.SetEnabled(false);
  // The fixture's camera was enabled first but has depth 0, so it belongs between -1 and 5.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&back, &camera, &front}));
}

TEST_F(CameraTest, SceneDataSetsTheCamera) {
  std::string error;
  // Loads into the fixture's own scene, whose camera has no tag, so main() can only find the
  // loaded one.
  ASSERT_TRUE(SceneFile::LoadText(R"({"objects": [{"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 75, "nearClipPlane": 0.1, "farClipPlane": 50, "depth": 2,
       "rect": {"x": 0.5, "y": 0, "width": 0.5, "height": 1}, "stereoTargetEye": 0, "cullingMask": 33}}]}]})",
                                  "camera.scene.json", harness.scene(), error))
      << error;
  Camera* eye = Camera::main();
  // Stops the test on null, since the checks below dereference the pointer.
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->sceneObject().name(), "Eye");
  EXPECT_FLOAT_EQ(eye->fieldOfView, 75);
  EXPECT_FLOAT_EQ(eye->farClipPlane, 50);
  EXPECT_EQ(eye->rect, (Rect{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(eye->stereoTargetEye, StereoTargetEyeMask::None);
  // The mask 33 is 32 + 1, so only bits 0 and 5 are set.
  EXPECT_TRUE(eye->DrawsLayer(0));
  EXPECT_TRUE(eye->DrawsLayer(5));
  EXPECT_FALSE(eye->DrawsLayer(1));
}

}  // namespace
}  // namespace engine
