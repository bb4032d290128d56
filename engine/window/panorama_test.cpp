#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/media/player.h"
#include "engine/render/stage.h"
#include "testing/window_harness.h"

namespace {

using engine::render::PanoramaPacking;
using testing_support::WindowHarness;

const std::filesystem::path kMedia = ORVO_TEST_MEDIA_DIR;

struct Rgb {
  int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kWhite{255, 255, 255},
    kGrey{128, 128, 128};

bool Near(std::array<int, 4> p, Rgb c, int tolerance) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// An equirectangular test pattern: ahead red, right green, behind blue, left yellow (a quarter turn
// each, centred on its direction), above 60 degrees white, below -60 grey.
std::shared_ptr<engine::Texture> Pattern() {
  const int w = 720, h = 360;
  engine::PixelBuffer pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const float latitude = 90 - (static_cast<float>(y) + 0.5f) * 180 / static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
      const float longitude = (static_cast<float>(x) + 0.5f) * 360 / static_cast<float>(w) - 180;  // 0 ahead
      Rgb c = kBlue;
      if (latitude > 60) c = kWhite;
      else if (latitude < -60) c = kGrey;
      else if (std::abs(longitude) < 45) c = kRed;
      else if (longitude >= 45 && longitude < 135) c = kGreen;
      else if (longitude <= -45 && longitude > -135) c = kYellow;
      uint8_t* p = pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
      p[3] = 255;
    }
  }
  return std::make_shared<engine::Texture>(w, h, std::move(pixels));
}

// Two halves of one colour each: top and bottom, or left and right.
std::shared_ptr<engine::Texture> Halves(Rgb first, Rgb second, bool topBottom) {
  const int w = 256, h = 128;
  engine::PixelBuffer pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool isFirst = topBottom ? y < h / 2 : x < w / 2;
      const Rgb c = isFirst ? first : second;
      uint8_t* p = pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
      p[3] = 255;
    }
  }
  return std::make_shared<engine::Texture>(w, h, std::move(pixels));
}

TEST(Panorama, KnownDirectionsShowKnownColours) {
  WindowHarness window(300, 300);
  ORVO_REQUIRE_WINDOW(window);
  auto& stage = window.window().stage();
  stage.panorama = Pattern();
  stage.view.fieldOfView = 90;
  // With a 90-degree view the edges look 45 degrees aside, and a pixel halfway there atan(0.5) = 26.6.
  const struct {
    float yaw, pitch;
    int x, y;
    Rgb colour;
  } probes[] = {
      {0, 0, 150, 150, kRed},     {0, 0, 225, 150, kRed},     {20, 0, 299, 150, kGreen}, {-20, 0, 0, 150, kYellow},
      {90, 0, 150, 150, kGreen},  {-90, 0, 150, 150, kYellow}, {270, 0, 150, 150, kYellow}, {180, 0, 150, 150, kBlue},
      {0, -80, 150, 150, kWhite}, {0, 80, 150, 150, kGrey},   {0, 0, 150, 299, kRed},    {0, 0, 150, 0, kRed},
      {45 - 26.6f + 2, 0, 225, 150, kGreen}, {45 - 26.6f - 2, 0, 225, 150, kRed},
  };
  for (const auto& p : probes) {
    stage.view.yaw = p.yaw;
    stage.view.pitch = p.pitch;
    auto shot = window.Shot();
    ASSERT_TRUE(shot);
    const auto pixel = WindowHarness::PixelAt(*shot, p.x, p.y);
    EXPECT_TRUE(Near(pixel, p.colour, 3)) << "yaw " << p.yaw << " pitch " << p.pitch << " at " << p.x << "," << p.y
                                          << ": " << Show(pixel);
  }
}

TEST(Panorama, TheSeamBehindIsInvisible) {
  WindowHarness window(300, 200);
  ORVO_REQUIRE_WINDOW(window);
  auto& stage = window.window().stage();
  stage.panorama = Pattern();
  stage.view.yaw = 180;
  auto shot = window.Shot();
  WindowHarness::Keep(*shot, "panorama_seam");
  for (int x = 100; x < 200; ++x) {
    const auto pixel = WindowHarness::PixelAt(*shot, x, 100);
    ASSERT_TRUE(Near(pixel, kBlue, 2)) << "column " << x << ": " << Show(pixel);
  }
}

// Each eye sees its half of a packed picture; one view without two eyes shows the left eye's.
TEST(Panorama, PackedPicturesGiveEachEyeItsHalf) {
  const struct {
    PanoramaPacking packing;
    bool topBottom;
    bool twoEyes;
    float eyeScale;
    Rgb left, right;
  } cases[] = {
      {PanoramaPacking::TopBottom, true, true, 1, kRed, kBlue},
      {PanoramaPacking::TopBottom, true, true, 0.5f, kRed, kBlue},
      {PanoramaPacking::LeftRight, false, true, 1, kGreen, kYellow},
      {PanoramaPacking::TopBottom, true, false, 1, kRed, kRed},
      {PanoramaPacking::Mono, true, true, 1, kRed, kRed},
  };
  WindowHarness window(400, 200);
  ORVO_REQUIRE_WINDOW(window);
  auto& stage = window.window().stage();
  for (const auto& c : cases) {
    stage.panorama = Halves(c.left, c.right, c.topBottom);
    stage.packing = c.packing;
    stage.twoEyes = c.twoEyes;
    stage.eyeTextureScale = c.eyeScale;
    // Looking slightly up keeps a mono top-bottom picture in its upper (first) half.
    stage.view.pitch = c.packing == PanoramaPacking::Mono ? -20.0f : 0.0f;
    auto shot = window.Shot();
    if (c.eyeScale != 1) WindowHarness::Keep(*shot, "panorama_two_eyes_scaled");
    const auto left = WindowHarness::PixelAt(*shot, 100, 100), right = WindowHarness::PixelAt(*shot, 300, 100);
    EXPECT_TRUE(Near(left, c.left, 3)) << static_cast<int>(c.packing) << " left: " << Show(left);
    EXPECT_TRUE(Near(right, c.right, 3)) << static_cast<int>(c.packing) << " right: " << Show(right);
  }
}

TEST(Panorama, AVideosPlanesAreConvertedOnTheGpu) {
  WindowHarness window(400, 200);
  ORVO_REQUIRE_WINDOW(window);
  auto& h = window.harness();
  auto& player = h.scene().CreateObject("Screen").AddComponent<engine::MediaPlayer>();
  player.stereoPacking = engine::StereoPacking::TopBottom;
  player.OpenMedia((kMedia / "stereo_tb.mp4").string());
  ASSERT_TRUE(h.RunUntil([&] { return player.DecodedCurrent() != nullptr; }));
  auto& stage = window.window().stage();
  stage.video = engine::Ref<engine::MediaPlayer>(&player);
  stage.packing = PanoramaPacking::TopBottom;
  stage.twoEyes = true;
  auto shot = window.Shot();
  WindowHarness::Keep(*shot, "panorama_video_two_eyes");
  // The decoder hands over its own planes; nothing was turned into RGBA on the way.
  ASSERT_TRUE(player.DecodedCurrent()->frame);
  EXPECT_FALSE(player.DecodedCurrent()->texture);
  const auto left = WindowHarness::PixelAt(*shot, 100, 100), right = WindowHarness::PixelAt(*shot, 300, 100);
  EXPECT_TRUE(Near(left, kRed, 12)) << Show(left);
  EXPECT_TRUE(Near(right, kBlue, 12)) << Show(right);
}

}  // namespace
