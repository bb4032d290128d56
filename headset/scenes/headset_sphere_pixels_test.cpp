// The spheres around the headset's viewer as its two eyes see them: the home picture in the menu, the
// playing 360 video while a video plays, the home picture again once it ends.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/media/player.h"
#include "headset/home/background_360_image_controller.h"
#include "headset/home/home_placeholder.h"
#include "headset/main/orvo_player_vr_abstract.h"
#include "headset/testing/headset_world.h"
#include "playback/video_controller.h"

namespace {

using testing_support::WindowHarness;
using Rgba = std::array<int, 4>;
using Video = KestrionCommons::Firebase::Model::Video;
using KestrionCommons::_360VideoPlayer::Video::UI::Background360ImageController;

constexpr int kWidth = 1000, kHeight = 1000;

bool Near(Rgba a, Rgba b, int tolerance) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

std::string Show(Rgba p) { return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]); }

// The picture's colour on its middle row at `u` (0.5 is straight ahead on the sphere), averaged over a
// small square.
Rgba PictureAt(const engine::Texture& picture, float u) {
  const int cx = static_cast<int>(u * static_cast<float>(picture.width()));
  Rgba sum{0, 0, 0, 0};
  int n = 0;
  for (int y = picture.height() / 2 - 2; y <= picture.height() / 2 + 2; ++y) {
    for (int x = cx - 2; x <= cx + 2; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) + static_cast<std::size_t>(x)) * 4;
      for (std::size_t c = 0; c < 4; ++c) sum[c] += picture.pixels()[at + c];
      ++n;
    }
  }
  for (auto& c : sum) c /= n;
  return sum;
}

class HeadsetSpherePixels : public headset_testing::HeadsetWorld {
 protected:
  HeadsetSpherePixels() : HeadsetWorld(kWidth, kHeight) {}

  void SetUp() override {
    ORVO_REQUIRE_WINDOW(*window);
    HeadsetWorld::SetUp();
    auto& player = harness.scene().CreateObject("Player");
    player.AddComponent<engine::MediaPlayer>();
    video = &player.AddComponent<VideoController>();
    LoadHeadsetScene("world.scene.json");
    // As the main scene sets it up, without the menu in front of the eyes.
    auto& home = harness.scene().CreateObject("HomeBackground").AddComponent<Background360ImageController>();
    home.sphere = engine::Ref<engine::MeshRenderer>(ui.Find("WorldObjects/HomeSphere")->GetComponent<engine::MeshRenderer>());
    home.placeHolderTexture = engine::Assets::Current().Load<engine::Texture>(OrvoVRPlayer::kHomePlaceholder);
    flow = &harness.scene().CreateObject("HeadsetMain").AddComponent<OrvoVRPlayer::Main::OrvoPlayerVRAbstract>();
    ui.Frame(2);
  }

  // What each eye sees ahead, `dx` pixels right of the centre of its half of the window.
  std::array<Rgba, 2> Ahead(const std::string& name, int dx = 0) {
    ui.Frame(2);
    auto shot = window->Shot();
    WindowHarness::Keep(*shot, "headset_" + name);
    return {WindowHarness::PixelAt(*shot, kWidth / 4 + dx, kHeight / 2), WindowHarness::PixelAt(*shot, kWidth * 3 / 4 + dx, kHeight / 2)};
  }

  void ExpectHome(const std::string& name) {
    // The placeholder's horizon, never the white of a sphere without its picture.
    const Rgba horizon = PictureAt(*engine::Assets::Current().Load<engine::Texture>(OrvoVRPlayer::kHomePlaceholder), 0.5f);
    for (const Rgba& eye : Ahead(name)) EXPECT_TRUE(Near(eye, horizon, 20)) << name << ": " << Show(eye) << " expected " << Show(horizon);
  }

  VideoController* video = nullptr;
  OrvoVRPlayer::Main::OrvoPlayerVRAbstract* flow = nullptr;
};

TEST_F(HeadsetSpherePixels, BothEyesSeeTheHomePictureThenThePlayingVideoThenTheHomeAgain) {
  ExpectHome("home_sphere");

  auto record = std::make_shared<Video>();
  record->id = "v-pattern";
  record->title = "Pattern";
  video->PlayUrl(std::string(ORVO_TEST_MEDIA_DIR) + "/pattern.mp4", true, false, false, "", "");
  flow->SetCurrentPlaying(record);
  ASSERT_TRUE(harness.RunUntil([&] { return video->player && video->player->CurrentTexture() != nullptr; }, 30));
  video->Pause();
  ui.Frame(3);
  // A little left and right of straight ahead (about 7 degrees, a fiftieth of the picture's width).
  for (const auto& [dx, u] : {std::pair{-40, 0.48f}, std::pair{40, 0.52f}}) {
    const Rgba expected = PictureAt(*video->player->CurrentTexture(), u);
    for (const Rgba& eye : Ahead("video_sphere", dx)) {
      EXPECT_TRUE(Near(eye, expected, 24)) << dx << ": " << Show(eye) << " expected " << Show(expected);
    }
  }

  flow->Quit();
  video->Stop();
  ExpectHome("home_after_play");
}

}  // namespace
