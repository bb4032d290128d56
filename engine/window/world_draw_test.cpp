/*
 * Draws small scenes in a real window and compares single pixels with the expected colours. Load
 * builds a scene from JSON text around a main camera, the test then sets materials or components
 * directly, and Shot takes the picture. Most probes are world points that Pixel projects through
 * the main camera, so a test states where something is in metres and not in pixels. Comparisons
 * allow a few colour steps for rounding and blending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/window/test_pictures.h"
#include "engine/world/camera.h"
#include "engine/world/line_renderer.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/particle_system.h"
#include "engine/xr/xr_settings.h"
#include "testing/ui_driver.h"
#include "testing/window_harness.h"

namespace {

using namespace test_pictures;
using engine::Vector3;
using testing_support::WindowHarness;

// At 60 degrees high, the view at 2 m reaches 2 * tan(30) = 1.155 m up and down, so a metre there
// is about 130 pixels. The probes below are chosen with this scale in mind.
constexpr int kWidth = 400, kHeight = 300;

// A JSON array, to be pasted into the scene text.
std::string Vec(Vector3 v) {
  return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
}

// A main camera at the origin looking ahead (+Z) on a blue background, 60 degrees high, and what the
// case adds.
class WorldDraw : public ::testing::Test {
 protected:
  WorldDraw() : window_(kWidth, kHeight), ui_(window_.harness(), {kWidth, kHeight}) {}

  // Replaces what an earlier load made.
  void Load(const std::string& objects) {
    // The old roots go at once, before the new text is loaded, so that no object of an earlier
    // case is drawn or found by name in the next one.
    for (engine::SceneObject* root : window_.harness().scene().GetRootObjects()) engine::DestroyImmediate(*root);
    // `objects` is a comma-separated list without a leading comma. The comma after the camera is
    // added only when the list is not empty, as JSON allows no trailing one.
    const std::string json = R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 1, 1]}}]})" +
                             (objects.empty() ? "" : "," + objects) + "]}";
    // A failed ASSERT leaves only this function, and the calling test goes on.
    ASSERT_TRUE(ui_.LoadSceneText(json));
    ui_.Frame();
  }
  // The JSON of one object without a comma at either end, so that a caller can append further
  // objects to it. The rotation is in degrees.
  static std::string Mesh(const std::string& name, const std::string& mesh, Vector3 position, Vector3 rotation = {},
                          Vector3 scale = {1, 1, 1}, int layer = 0) {
    return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": )" + Vec(position) +
           R"(, "rotation": )" + Vec(rotation) + R"(, "scale": )" + Vec(scale) +
           R"(, "components": [{"type": "MeshFilter", "fields": {"mesh": ")" + mesh + R"("}}, {"type": "MeshRenderer"}]})";
  }
  // Gives the object a new material on each call, so no colour, texture or offset is carried over
  // from an earlier case. The object must exist and have a renderer.
  std::shared_ptr<engine::Material> MaterialOf(const std::string& path) {
    auto material = std::make_shared<engine::Material>(path);
    ui_.Find<engine::Renderer>(path)->SetSharedMaterial(material);
    return material;
  }
  // Projects the world point with the main camera and cuts it down to whole pixels. At 2 m, x 0.25
  // is 32.5 pixels right of the centre at 200, so column 232 is read.
  std::array<int, 4> Pixel(const engine::Texture& shot, Vector3 world) {
    const Vector3 at = engine::Camera::main()->WorldToScreenPoint(world);
    return WindowHarness::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
  }

  // Declared before `ui_`, which is built on this window's harness and must be destroyed first.
  WindowHarness window_;
  testing_support::UiDriver ui_;
};

// A 1 x 1 quad 2 m ahead facing the camera: the material's colour, texture, scale and offset.
TEST_F(WorldDraw, AMeshShowsItsMaterial) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(Mesh("Quad", "builtin/Quad", {0, 0, 2}));
  // The quad reaches 0.5 m from its centre, so 0.25 is the middle of a half, well away from the
  // seam and the edges. 0.8 is off the quad but still within the 1.155 m the camera sees.
  const Vector3 left{-0.25f, 0, 2}, right{0.25f, 0, 2}, top{0, 0.25f, 2}, bottom{0, -0.25f, 2}, outside{0, 0.8f, 2};
  // The texture is read at u * scale + offset. The left probe has u 0.25: scale 0.5 and offset 0.5
  // make it 0.625, in the green half. The right probe has u 0.75: offset 0.5 alone makes it 1.25,
  // which wraps to 0.25, in the red half. Half transparent green over blue gives half of each, 128
  // and 128.
  const struct {
    const char* what;
    engine::Color color;
    std::shared_ptr<engine::Texture> texture;
    engine::Vector2 scale, offset;
    Vector3 probe;
    Rgb expected;
  } cases[] = {
      {"colour", {0, 1, 0, 1}, nullptr, {1, 1}, {0, 0}, {0, 0, 2}, kGreen},
      {"around it the background", {0, 1, 0, 1}, nullptr, {1, 1}, {0, 0}, outside, kBlue},
      {"texture, left", {1, 1, 1, 1}, Halves(kRed, kGreen, false), {1, 1}, {0, 0}, left, kRed},
      {"texture, right", {1, 1, 1, 1}, Halves(kRed, kGreen, false), {1, 1}, {0, 0}, right, kGreen},
      {"texture, top", {1, 1, 1, 1}, Halves(kRed, kGreen, true), {1, 1}, {0, 0}, top, kRed},
      {"texture, bottom", {1, 1, 1, 1}, Halves(kRed, kGreen, true), {1, 1}, {0, 0}, bottom, kGreen},
      {"scale and offset keep the right half", {1, 1, 1, 1}, Halves(kRed, kGreen, false), {0.5f, 1}, {0.5f, 0}, left, kGreen},
      {"an offset wraps around", {1, 1, 1, 1}, Halves(kRed, kGreen, false), {1, 1}, {0.5f, 0}, right, kRed},
      {"the colour tints the texture", {1, 0, 0, 1}, Halves(kYellow, kWhite, false), {1, 1}, {0, 0}, right, kRed},
      {"half transparent over the background", {0, 1, 0, 0.5f}, nullptr, {1, 1}, {0, 0}, {0, 0, 2}, {0, 128, 128}},
  };
  for (const auto& c : cases) {
    auto material = MaterialOf("Quad");
    material->SetColor(c.color);
    // Null for the plain colour cases, which then show the material's colour alone.
    material->SetMainTexture(c.texture);
    material->SetMainTextureScale(c.scale);
    material->SetMainTextureOffset(c.offset);
    auto shot = window_.Shot();
    const auto pixel = Pixel(*shot, c.probe);
    EXPECT_TRUE(Near(pixel, c.expected, 3)) << c.what << ": " << Show(pixel);
  }
}

// Only a triangle's front is drawn (also under a mirroring scale); a camera draws only its layers.
TEST_F(WorldDraw, FacesLayersAndMirrors) {
  ORVO_REQUIRE_WINDOW(window_);
  // A negative scale on one axis reverses the winding of the triangles, so the mirrored quad shows
  // that the front is still told correctly. The quad turned by 180 degrees shows the opposite,
  // that a real back stays hidden.
  const struct {
    const char* what;
    const char* mesh;
    Vector3 rotation, scale;
    int layer;
    bool seen;
  } cases[] = {
      {"a quad facing the camera", "builtin/Quad", {}, {1, 1, 1}, 0, true},
      {"a quad turned away", "builtin/Quad", {0, 180, 0}, {1, 1, 1}, 0, false},
      {"a mirrored quad", "builtin/Quad", {}, {-1, 1, 1}, 0, true},
      {"a cube", "builtin/Cube", {20, 30, 0}, {1, 1, 1}, 0, true},
      {"a plane facing up and away, seen from below", "builtin/Plane", {10, 0, 0}, {0.1f, 1, 0.1f}, 0, false},
      {"a plane tilted up to face the camera", "builtin/Plane", {-90, 0, 0}, {0.1f, 1, 0.1f}, 0, true},
      {"a quad on a layer the camera leaves out", "builtin/Quad", {}, {1, 1, 1}, 3, false},
  };
  for (const auto& c : cases) {
    Load(Mesh("Thing", c.mesh, {0, 0, 2}, c.rotation, c.scale, c.layer));
    // Clears bit 3, so that layer 3 is left out and the others stay. It is set again for each case
    // because Load makes a new camera.
    engine::Camera::main()->cullingMask = ~(1 << 3);
    MaterialOf("Thing")->SetColor({0, 1, 0, 1});
    auto shot = window_.Shot();
    const auto pixel = Pixel(*shot, {0, 0, 2});
    // Compares two booleans, so a case that is not to be seen passes with any colour but green.
    EXPECT_EQ(Near(pixel, kGreen, 3), c.seen) << c.what << ": " << Show(pixel);
  }
}

// Cameras draw in depth order, each clearing its own viewport to its background first.
TEST_F(WorldDraw, CamerasDrawInDepthOrderInTheirViewports) {
  ORVO_REQUIRE_WINDOW(window_);
  // The quad is on layer 3. The second camera's mask of 1 takes in layer 0 only, so the quad can
  // come from the main camera alone. The second camera covers the right half, from column 200 on.
  Load(Mesh("Quad", "builtin/Quad", {0, 0, 2}, {}, {1, 1, 1}, 3) + R"(,
    {"name": "Right", "components": [{"type": "Camera", "fields": {"depth": 1, "backgroundColor": [1, 0, 0, 1],
      "rect": {"x": 0.5, "y": 0, "width": 0.5, "height": 1}, "cullingMask": 1}}]})");
  MaterialOf("Quad")->SetColor({0, 1, 0, 1});
  auto shot = window_.Shot();
  WindowHarness::Keep(*shot, "world_two_cameras");
  // The quad is about 130 pixels wide, from column 135 to 265. Column 190 shows it, while 210
  // would show it too if the second camera had not cleared its half to red afterwards. Columns 100
  // and 300 lie beside the quad, on each camera's background.
  const struct {
    int x;
    Rgb expected;
  } probes[] = {{100, kBlue}, {190, kGreen}, {210, kRed}, {300, kRed}};
  for (const auto& p : probes) {
    const auto pixel = WindowHarness::PixelAt(*shot, p.x, kHeight / 2);
    EXPECT_TRUE(Near(pixel, p.expected, 3)) << p.x << ": " << Show(pixel);
  }
}

// A line 3 m ahead from x -1 to 1, 0.2 m wide: its colours, and its texture running along it and
// scrolled by the texture offset.
TEST_F(WorldDraw, ALineShowsItsColoursAndScrollsItsTexture) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(R"({"name": "Line", "components": [{"type": "LineRenderer", "fields": {
    "positions": [[-1, 0, 3], [0, 0, 3], [1, 0, 3]], "startWidth": 0.2, "endWidth": 0.2}}]})");
  auto& line = *ui_.Find<engine::LineRenderer>("Line");
  // Along the 2 m line, x -0.6 is at 0.2 and x 0.6 at 0.8, each well inside one half of the
  // texture. `beside` is 0.3 m up, outside the line's half width of 0.1 m.
  const Vector3 start{-0.6f, 0, 3}, end{0.6f, 0, 3}, beside{0, 0.3f, 3};
  // The colour probes sit at x -0.98 and 0.98, 1% in from the ends, where the blend is off by
  // about 2.6 of 255 and so within the tolerance of 4. An offset of 0.5 moves the start from 0.2
  // to 0.7, which is green, and the end from 0.8 to 1.3, which wraps to 0.3 and is red.
  const struct {
    const char* what;
    engine::Color startColor, endColor;
    std::shared_ptr<engine::Texture> texture;
    float offset;
    Vector3 probe;
    Rgb expected;
  } cases[] = {
      {"start colour", {1, 0, 0, 1}, {0, 0, 1, 1}, nullptr, 0, {-0.98f, 0, 3}, kRed},
      {"end colour", {1, 0, 0, 1}, {0, 0, 1, 1}, nullptr, 0, {0.98f, 0, 3}, kBlue},
      {"colour halfway", {1, 0, 0, 1}, {0, 0, 1, 1}, nullptr, 0, {0, 0, 3}, {128, 0, 128}},
      {"beside the line", {1, 1, 0, 1}, {1, 1, 0, 1}, nullptr, 0, beside, kBlue},
      {"texture at the start", {1, 1, 1, 1}, {1, 1, 1, 1}, Halves(kRed, kGreen, false), 0, start, kRed},
      {"texture at the end", {1, 1, 1, 1}, {1, 1, 1, 1}, Halves(kRed, kGreen, false), 0, end, kGreen},
      {"scrolled half way, the start", {1, 1, 1, 1}, {1, 1, 1, 1}, Halves(kRed, kGreen, false), 0.5f, start, kGreen},
      {"scrolled half way, the end", {1, 1, 1, 1}, {1, 1, 1, 1}, Halves(kRed, kGreen, false), 0.5f, end, kRed},
  };
  for (const auto& c : cases) {
    // The same line component serves all cases, so both colours are set every time.
    line.startColor = c.startColor;
    line.endColor = c.endColor;
    auto material = MaterialOf("Line");
    material->SetMainTexture(c.texture);
    material->SetMainTextureOffset({c.offset, 0});
    auto shot = window_.Shot();
    const auto pixel = Pixel(*shot, c.probe);
    EXPECT_TRUE(Near(pixel, c.expected, 4)) << c.what << ": " << Show(pixel);
  }
}

// A world-space board (2 x 1.5 m, 0.01 m a canvas unit) with a grey panel and a red button whose centre
// is 50, 25 units from the board's; straight ahead, then turned and moved.
TEST_F(WorldDraw, AWorldSpaceCanvasIsDrawnInItsPlane) {
  ORVO_REQUIRE_WINDOW(window_);
  // The second pose turns the board about two axes and moves it off centre, so a canvas drawn flat
  // on the screen would fail there.
  const struct {
    Vector3 position, rotation;
  } poses[] = {{{0, 0, 2}, {}}, {{0.3f, -0.2f, 2.5f}, {0, 35, 10}}};
  for (const auto& pose : poses) {
    // The panel's anchors span its parent and its sizeDelta is zero, so it fills the board. The
    // label fills the button in the same way.
    Load(R"({"name": "Board", "position": )" + Vec(pose.position) + R"(, "rotation": )" + Vec(pose.rotation) +
         R"(, "scale": [0.01, 0.01, 0.01], "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 150]}},
        {"type": "Canvas", "fields": {"renderMode": 2}}, {"type": "GraphicRaycaster"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"color": [0.5, 0.5, 0.5, 1]}}]},
        {"name": "Ok", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [50, 25], "sizeDelta": [60, 40]}},
          {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}], "children": [
          {"name": "Label", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Text", "fields": {"text": "OK", "fontSize": 20, "alignment": 4, "color": [1, 1, 1, 1]}}]}]}]})");
    // TransformPoint applies the board's scale, rotation and position, so the same canvas points
    // serve both poses.
    const auto& board = ui_.Find<engine::RectTransform>("Board")->transform();
    auto shot = window_.Shot();
    WindowHarness::Keep(*shot, "world_canvas");
    // The button covers x 20 to 80 and y 5 to 45. Thus x 22 is just inside it and x 16 just
    // outside, on the panel, and y 9 is near its lower edge, clear of the label. The panel ends at
    // y 75, so y 90 is off the board.
    const struct {
      const char* what;
      Vector3 local;  // canvas units on the board
      Rgb expected;
    } probes[] = {
        {"button, below its label", {50, 9, 0}, kRed},       {"button, left edge inside", {22, 25, 0}, kRed},
        {"panel left of the button", {16, 25, 0}, kGrey}, {"panel, lower left", {-90, -65, 0}, kGrey},
        {"outside the board", {0, 90, 0}, kBlue},
    };
    for (const auto& p : probes) {
      const auto pixel = Pixel(*shot, board.TransformPoint(p.local));
      EXPECT_TRUE(Near(pixel, p.expected, 3)) << p.what << " at " << Vec(pose.rotation) << ": " << Show(pixel);
    }
  }
}

// A green quad turned 30 degrees on the blue background, seen by both eyes (each eye's picture the
// size of its half, so showing it adds no blur): its edges are smoothed when the quality asks for
// samples, and hard without.
TEST_F(WorldDraw, EyePicturesAreSmoothedWithTheQualitysSamples) {
  ORVO_REQUIRE_WINDOW(window_);
  Load(Mesh("Quad", "builtin/Quad", {0, 0, 2}, {0, 0, 30}));
  MaterialOf("Quad")->SetColor({0, 1, 0, 1});
  // The device is loaded first, then enabled, and a step is run before the eye size is read. Each
  // eye should get half of the 400 columns.
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kPhoneViewer);
  engine::XRSettings::SetEnabled(true);
  window_.harness().Step();
  ASSERT_EQ(engine::XRSettings::eyeTextureWidth(), kWidth / 2);
  // Pixels of the left eye that are neither background nor quad.
  auto blended = [&](const engine::Texture& shot) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth / 2; ++x) {
        const auto p = WindowHarness::PixelAt(shot, x, y);
        if (!Near(p, kGreen, 8) && !Near(p, kBlue, 8) && !Near(p, {0, 0, 0}, 8)) ++count;
      }
    }
    return count;
  };
  // Goes back to 0 after 4 samples, to show that smoothing can also be switched off again.
  const struct {
    int samples;
    bool smooth;
  } cases[] = {{0, false}, {4, true}, {0, false}};
  for (const auto& c : cases) {
    engine::QualitySettings::SetAntiAliasing(c.samples);
    auto shot = window_.Shot();
    WindowHarness::Keep(*shot, "world_eyes_samples_" + std::to_string(c.samples));
    const int count = blended(*shot);
    // The quad's four edges run some 400 pixels in the eye.
    if (c.smooth) {
      // Well below the 400 or so edge pixels, as some blends come too close to a pure colour to be
      // counted.
      EXPECT_GT(count, 150) << c.samples;
    } else {
      EXPECT_EQ(count, 0) << c.samples;
    }
  }
}

// Particles are round spots of their colour and size, facing the camera, where the simulation has
// them; a system on a layer the camera leaves out is not drawn.
TEST_F(WorldDraw, ParticlesAreDrawnWhereTheyFly) {
  ORVO_REQUIRE_WINDOW(window_);
  // Shared by both systems. With a rate of 0 and no automatic start, the only particles are those
  // the test emits. The cone angle of 0 sends them straight ahead, and a lifetime of 10 s outlasts
  // the simulated second.
  const std::string still = R"("playOnAwake": false, "rateOverTime": 0, "coneAngle": 0, "startSize": 0.4, "startLifetime": 10)";
  // Turning by 90 degrees about Y points the system's forward axis along +X. At 0.5 m/s the spark
  // goes from x -0.5 to 0 in one second.
  Load(R"({"name": "Sparks", "position": [-0.5, 0, 3], "rotation": [0, 90, 0], "components": [{"type": "ParticleSystem",
          "fields": {)" + still + R"(, "startSpeed": 0.5, "startColor": [1, 0, 0, 1]}}]},
         {"name": "Hidden", "layer": 3, "position": [0.6, 0.6, 3], "components": [{"type": "ParticleSystem",
          "fields": {)" + still + R"(, "startSpeed": 0, "startColor": [1, 1, 0, 1]}}]})");
  engine::Camera::main()->cullingMask = ~(1 << 3);
  auto& sparks = *ui_.Find<engine::ParticleSystem>("Sparks");
  sparks.Emit(1);
  // The hidden system gets a particle too, so that its absence from the picture is due to the
  // layer mask and not to its being empty.
  ui_.Find<engine::ParticleSystem>("Hidden")->Emit(1);
  sparks.Play();
  window_.harness().Step(60);  // a second: the spark has flown half a metre to the right
  ASSERT_EQ(sparks.particleCount(), 1);
  // The picture is probed around the simulated position, which ties what is drawn to what the
  // simulation holds.
  const Vector3 at = sparks.particles()[0].position;
  EXPECT_NEAR(at.x, 0, 0.02f);
  auto shot = window_.Shot();
  WindowHarness::Keep(*shot, "world_particles");
  // A size of 0.4 means a radius of 0.2. The offset (0.1, 0.1) is 0.14 from the middle, inside the
  // disc. (0.18, 0.18) is 0.25 away, outside the disc but still inside the square around it.
  const struct {
    const char* what;
    Vector3 probe;
    Rgb expected;
  } probes[] = {
      {"the spark's middle", at, kRed},
      {"inside its disc", at + Vector3{0.1f, 0.1f, 0}, kRed},
      {"its square's corner, outside the disc", at + Vector3{0.18f, 0.18f, 0}, kBlue},
      {"where it started", {-0.5f, 0, 3}, kBlue},
      {"the hidden system", {0.6f, 0.6f, 3}, kBlue},
  };
  for (const auto& p : probes) {
    const auto pixel = Pixel(*shot, p.probe);
    EXPECT_TRUE(Near(pixel, p.expected, 4)) << p.what << ": " << Show(pixel);
  }
}

}  // namespace
