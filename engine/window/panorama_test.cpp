#include <SDL2/SDL_mouse.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/media/player.h"
#include "engine/world/builtin_meshes.h"
#include "engine/world/camera.h"
#include "engine/world/mesh_renderer.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "engine/window/test_pictures.h"
#include "testing/window_harness.h"

namespace {

using namespace test_pictures;
using testing_support::WindowHarness;

const std::filesystem::path kMedia = ORVO_TEST_MEDIA_DIR;

// An equirectangular test pattern: ahead red, right green, behind blue, left yellow (a quarter turn
// each, centred on its direction), above 60 degrees white, below -60 grey.
std::shared_ptr<engine::Texture> Pattern() {
  return Paint(720, 360, [](int x, int y) {
    const float latitude = 90 - (static_cast<float>(y) + 0.5f) * 180 / 360.0f;
    const float longitude = (static_cast<float>(x) + 0.5f) * 360 / 720.0f - 180;  // 0 ahead
    if (latitude > 60) return kWhite;
    if (latitude < -60) return kGrey;
    if (std::abs(longitude) < 45) return kRed;
    if (longitude >= 45 && longitude < 135) return kGreen;
    if (longitude <= -45 && longitude > -135) return kYellow;
    return kBlue;
  });
}

// The main camera inside the 360 sphere: the built-in inward sphere with a panorama material.
struct SphereScene {
  engine::Camera* camera;
  engine::MeshRenderer* sphere;
  std::shared_ptr<engine::Material> material;

  explicit SphereScene(WindowHarness& window) {
    auto& scene = window.harness().scene();
    auto& head = scene.CreateObject("Head");
    head.tag = engine::Camera::kMainCameraTag;
    camera = &head.AddComponent<engine::Camera>();
    auto& object = scene.CreateObject("Sphere");
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::MakeBuiltinMesh("builtin/InsideSphere"));
    sphere = &object.AddComponent<engine::MeshRenderer>();
    material = std::make_shared<engine::Material>("sphere", "Skybox/360");
    sphere->SetSharedMaterial(material);
  }
  void Look(float yaw, float pitch) { camera->transform().SetLocalEulerAngles({pitch, yaw, 0}); }
  // As the home background and the image player set a picture's stereo mode.
  void SetStereo(bool topBottom) {
    material->EnableKeyword(topBottom ? "STEREO_TOP_BOTTOM" : "STEREO_NONE");
    material->DisableKeyword(topBottom ? "STEREO_NONE" : "STEREO_TOP_BOTTOM");
    material->SetFloat("Stereo Mode", topBottom ? 1.0f : 0.0f);
  }
};

TEST(Panorama, KnownDirectionsShowKnownColours) {
  WindowHarness window(300, 300);
  ORVO_REQUIRE_WINDOW(window);
  SphereScene scene(window);
  scene.material->SetMainTexture(Pattern());
  scene.camera->fieldOfView = 90;
  // With a 90-degree view the edges look 45 degrees aside, and a pixel halfway there atan(0.5) = 26.6.
  // Turning the sphere (as a background's offset rotation does) turns the picture with it.
  const struct {
    float sphereYaw, yaw, pitch;
    int x, y;
    Rgb colour;
  } probes[] = {
      {0, 0, 0, 150, 150, kRed},     {0, 0, 0, 225, 150, kRed},      {0, 20, 0, 299, 150, kGreen},
      {0, -20, 0, 0, 150, kYellow},  {0, 90, 0, 150, 150, kGreen},   {0, -90, 0, 150, 150, kYellow},
      {0, 270, 0, 150, 150, kYellow}, {0, 180, 0, 150, 150, kBlue},  {0, 0, -80, 150, 150, kWhite},
      {0, 0, 80, 150, 150, kGrey},   {0, 0, 0, 150, 299, kRed},      {0, 0, 0, 150, 0, kRed},
      {0, 45 - 26.6f + 2, 0, 225, 150, kGreen}, {0, 45 - 26.6f - 2, 0, 225, 150, kRed},
      {90, 0, 0, 150, 150, kYellow}, {90, 90, 0, 150, 150, kRed},    {-90, 0, 0, 150, 150, kGreen},
  };
  for (const auto& p : probes) {
    scene.sphere->transform().SetLocalEulerAngles({0, p.sphereYaw, 0});
    scene.Look(p.yaw, p.pitch);
    auto shot = window.Shot();
    ASSERT_TRUE(shot);
    if (p.yaw == 0 && p.pitch == 0 && p.sphereYaw == 0) WindowHarness::Keep(*shot, "panorama_ahead");
    const auto pixel = WindowHarness::PixelAt(*shot, p.x, p.y);
    EXPECT_TRUE(Near(pixel, p.colour, 3)) << "sphere " << p.sphereYaw << " yaw " << p.yaw << " pitch " << p.pitch << " at "
                                          << p.x << "," << p.y << ": " << Show(pixel);
  }
}

TEST(Panorama, TheSeamBehindIsInvisible) {
  WindowHarness window(300, 200);
  ORVO_REQUIRE_WINDOW(window);
  SphereScene scene(window);
  scene.material->SetMainTexture(Pattern());
  scene.Look(180, 0);
  auto shot = window.Shot();
  WindowHarness::Keep(*shot, "panorama_seam");
  for (int x = 100; x < 200; ++x) {
    const auto pixel = WindowHarness::PixelAt(*shot, x, 100);
    ASSERT_TRUE(Near(pixel, kBlue, 2)) << "column " << x << ": " << Show(pixel);
  }
}

// Each eye sees its half of a packed picture; one view without XR shows the left eye's.
TEST(Panorama, PackedPicturesGiveEachEyeItsHalf) {
  const struct {
    const char* what;
    const char* device;  // null: XR off
    float eyeScale;
    bool topBottom;            // how the picture is split
    const char* keyword;       // enabled on the material, null for none
    float stereoMode;
    Rgb left, right;
  } cases[] = {
      {"top-bottom, phone viewer", engine::XRSettings::kPhoneViewer, 1, true, "STEREO_TOP_BOTTOM", 1, kRed, kBlue},
      {"top-bottom at half the eye resolution", engine::XRSettings::kPhoneViewer, 0.5f, true, "STEREO_TOP_BOTTOM", 1, kRed, kBlue},
      {"top-bottom by the float alone", engine::XRSettings::kPhoneViewer, 1, true, nullptr, 1, kRed, kBlue},
      {"top-bottom, headset", engine::XRSettings::kSimulatedHeadset, 0.25f, true, "STEREO_TOP_BOTTOM", 1, kRed, kBlue},
      {"left-right", engine::XRSettings::kPhoneViewer, 1, false, "STEREO_LEFT_RIGHT", 0, kGreen, kYellow},
      {"top-bottom without XR", nullptr, 1, true, "STEREO_TOP_BOTTOM", 1, kRed, kRed},
      {"a mono picture", engine::XRSettings::kPhoneViewer, 1, true, "STEREO_NONE", 1, kRed, kRed},
  };
  WindowHarness window(400, 200);
  ORVO_REQUIRE_WINDOW(window);
  SphereScene scene(window);
  for (const auto& c : cases) {
    auto material = std::make_shared<engine::Material>("sphere", "Skybox/360");
    material->SetMainTexture(Halves(c.left, c.right, c.topBottom));
    if (c.keyword) material->EnableKeyword(c.keyword);
    material->SetFloat("Stereo Mode", c.stereoMode);
    scene.sphere->SetSharedMaterial(material);
    engine::XRSettings::LoadDeviceByName(c.device ? c.device : engine::XRSettings::kNone);
    engine::XRSettings::SetEnabled(c.device != nullptr);
    engine::XRSettings::SetEyeTextureResolutionScale(c.eyeScale);
    window.harness().Step();
    ASSERT_EQ(engine::XRSettings::enabled(), c.device != nullptr) << c.what;
    auto shot = window.Shot();
    if (c.eyeScale != 1) WindowHarness::Keep(*shot, std::string("panorama_two_eyes_") + c.device);
    // Above the middle row, so that a mono top-bottom picture shows its top half.
    const auto left = WindowHarness::PixelAt(*shot, 100, 150), right = WindowHarness::PixelAt(*shot, 300, 150);
    EXPECT_TRUE(Near(left, c.left, 3)) << c.what << ", left: " << Show(left);
    EXPECT_TRUE(Near(right, c.right, 3)) << c.what << ", right: " << Show(right);
  }
}

// Dragging with the right button turns the simulated headset's head, and both eyes look where it looks.
TEST(Panorama, TheHeadsetsDragTurnsBothEyes) {
  WindowHarness window(400, 200);
  ORVO_REQUIRE_WINDOW(window);
  SphereScene scene(window);
  scene.material->SetMainTexture(Pattern());
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
  engine::XRSettings::SetEnabled(true);
  engine::XRSettings::SetEyeTextureResolutionScale(0.25f);
  window.harness().Step();
  auto shot = window.Shot();
  for (int x : {100, 300}) EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, x, 100), kRed, 3)) << x;
  // 300 pixels at 0.2 degrees each: 60 degrees to the right.
  window.Drag({50, 100}, {350, 100}, SDL_BUTTON_RIGHT);
  EXPECT_NEAR(scene.camera->transform().eulerAngles().y, 60, 0.5f);
  shot = window.Shot();
  WindowHarness::Keep(*shot, "panorama_headset_turned");
  for (int x : {100, 300}) {
    const auto pixel = WindowHarness::PixelAt(*shot, x, 100);
    EXPECT_TRUE(Near(pixel, kGreen, 3)) << x << ": " << Show(pixel);
  }
}

// A video on the sphere: the player on the sphere's object gives the picture, its planes converted on the GPU.
TEST(Panorama, AVideosPlanesAreConvertedOnTheGpu) {
  WindowHarness window(400, 200);
  ORVO_REQUIRE_WINDOW(window);
  auto& h = window.harness();
  SphereScene scene(window);
  scene.SetStereo(false);  // the video's own packing applies
  auto& player = scene.sphere->sceneObject().AddComponent<engine::MediaPlayer>();
  player.stereoPacking = engine::StereoPacking::TopBottom;
  player.OpenMedia((kMedia / "stereo_tb.mp4").string());
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kPhoneViewer);
  engine::XRSettings::SetEnabled(true);
  ASSERT_TRUE(h.RunUntil([&] { return player.DecodedCurrent() != nullptr && engine::XRSettings::enabled(); }));
  auto shot = window.Shot();
  WindowHarness::Keep(*shot, "panorama_video_two_eyes");
  // The decoder hands over its own planes; nothing was turned into RGBA on the way.
  ASSERT_TRUE(player.DecodedCurrent()->frame);
  EXPECT_FALSE(player.DecodedCurrent()->texture);
  const auto left = WindowHarness::PixelAt(*shot, 100, 100), right = WindowHarness::PixelAt(*shot, 300, 100);
  EXPECT_TRUE(Near(left, kRed, 12)) << Show(left);
  EXPECT_TRUE(Near(right, kBlue, 12)) << Show(right);

  // Straight down each eye looks at the edge of its half, next to the other eye's: nothing of it bleeds in,
  // not even through the coarser colour planes. (Untagged, the camera no longer follows the head.)
  scene.camera->sceneObject().tag.clear();
  scene.Look(0, 89);
  shot = window.Shot();
  const auto leftDown = WindowHarness::PixelAt(*shot, 100, 100), rightDown = WindowHarness::PixelAt(*shot, 300, 100);
  EXPECT_TRUE(Near(leftDown, kRed, 12)) << Show(leftDown);
  EXPECT_TRUE(Near(rightDown, kBlue, 12)) << Show(rightDown);
}

// The subtitle under the picture is the one of the video the scene shows, not of any player.
TEST(Panorama, TheShownVideosSubtitleIsUnderThePicture) {
  WindowHarness window(400, 200);
  ORVO_REQUIRE_WINDOW(window);
  auto& h = window.harness();
  SphereScene scene(window);
  scene.material->SetMainTexture(Halves(kRed, kRed, true));
  scene.Look(0, -30);  // into the red top half of the video
  const struct {
    const char* what;
    bool onTheSphere;
  } cases[] = {{"a player nothing shows", false}, {"the sphere's player", true}};
  for (const auto& c : cases) {
    auto& object = c.onTheSphere ? scene.sphere->sceneObject() : h.scene().CreateObject("Elsewhere");
    auto& player = object.AddComponent<engine::MediaPlayer>();
    ASSERT_TRUE(player.EnableSubtitles((kMedia / "subs.srt").string()));
    player.OpenMedia((kMedia / "stereo_tb.mp4").string());
    ASSERT_TRUE(h.RunUntil([&] { return player.SubtitleText() == "First line"; })) << c.what;
    auto shot = window.Shot();
    if (c.onTheSphere) WindowHarness::Keep(*shot, "panorama_subtitle");
    int light = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 400; ++x) light += WindowHarness::PixelAt(*shot, x, y)[1] > 200 ? 1 : 0;
    }
    EXPECT_EQ(light > 20, c.onTheSphere) << c.what << ": " << light << " light pixels under the picture";
    engine::DestroyImmediate(player);
  }
}

}  // namespace
