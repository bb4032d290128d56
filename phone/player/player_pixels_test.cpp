// The player view as the window draws it: the 360 sphere around the camera, turned by the mouse in
// place of the gyroscope, and the split-screen viewer's two eyes.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/player.h"
#include "engine/ui/screen.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "engine/xr/xr_settings.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"
#include "playback/video_controller.h"

namespace {

using namespace phone_testing;
using testing_support::WindowHarness;
using Rgba = std::array<int, 4>;

constexpr int kWidth = 540, kHeight = 960;

bool Near(Rgba a, Rgba b, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > tolerance) return false;
  }
  return true;
}

std::string Show(Rgba p) { return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]); }

// The picture's colour at (u, v), v from the top row, averaged over a small square so that filtering
// and a pixel's offset do not matter.
Rgba PictureAt(const engine::Texture& picture, float u, float vFromTop) {
  const int cx = static_cast<int>(u * static_cast<float>(picture.width()));
  const int cy = static_cast<int>(vFromTop * static_cast<float>(picture.height()));
  Rgba sum{0, 0, 0, 0};
  int n = 0;
  for (int y = cy - 2; y <= cy + 2; ++y) {
    for (int x = cx - 2; x <= cx + 2; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) + static_cast<std::size_t>(x)) * 4;
      for (std::size_t c = 0; c < 4; ++c) sum[c] += picture.pixels()[at + c];
      ++n;
    }
  }
  for (auto& c : sum) c /= n;
  return sum;
}

class PlayerPixels : public PhoneWorld {
 protected:
  void SetUp() override {
    UseWindow(kWidth, kHeight);
    PhoneWorld::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
  }
  // Opens the image's detail page and plays it with the button; runs until its picture is on the sphere.
  std::shared_ptr<engine::Texture> ShowImage(const std::string& title, const std::string& button, bool stereo) {
    TapAndSettle(kBottomBar + "/Images", 2);
    TapAndSettle(TileWithTitle(kImageCategories, "Ocean"), 2);
    TapAndSettle(TileWithTitle(kCategoryImages, title), 2);
    for (const auto& image : OrvoMobilePlayer::UI::VideoPlayerUIManager::Instance()->GetAllImages360()) {
      if (image->Title() == title) image->stereoscopic = stereo;
    }
    TapAndSettle(kImageDetail + "/" + button, 1);
    auto* sphere = driver_->Find<engine::Renderer>("EnvironmentSphere");
    if (sphere == nullptr) return nullptr;
    harness_->RunUntil([&] { return sphere->sharedMaterial()->mainTexture() != nullptr; }, 30);
    harness_->Step(30);  // the switch of view and orientation has run
    return sphere->sharedMaterial()->mainTexture();
  }
  Rgba Centre(const engine::Texture& shot) { return WindowHarness::PixelAt(shot, shot.width() / 2, shot.height() / 2); }
};

TEST_F(PlayerPixels, TheSphereShowsThePictureAheadAndTheMouseTurnsTheView) {
  StartAsGuest();
  auto picture = ShowImage("Harbour panorama", "Play360", false);
  ASSERT_TRUE(picture);
  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "phone_player_360_ahead");
  ASSERT_EQ(shot->width(), kWidth) << "portrait";
  // Points on the horizon row: a column dx from the middle looks atan(dx / f) aside, f the distance of
  // the screen for a 60-degree vertical view; the picture's column there is 0.5 + angle / 360.
  const float f = (kHeight / 2.0f) / std::tan(30 * 3.14159265f / 180);
  const auto u = [&](float dx, float turned) { return 0.5f + (std::atan(dx / f) * 180 / 3.14159265f + turned) / 360; };
  for (int dx : {-200, -135, 60, 200}) {
    const Rgba seen = WindowHarness::PixelAt(*shot, kWidth / 2 + dx, kHeight / 2);
    const Rgba expected = PictureAt(*picture, u(static_cast<float>(dx), 0), 0.5f);
    EXPECT_TRUE(Near(seen, expected, 24)) << dx << ": " << Show(seen) << " expected " << Show(expected);
  }

  // A quarter turn to the right: 450 pixels of right-button drag at 0.2 degrees each.
  window_->Drag({45, 480}, {495, 480}, SDL_BUTTON_RIGHT);
  harness_->Step(3);
  shot = window_->Shot();
  WindowHarness::Keep(*shot, "phone_player_360_right");
  for (int dx : {-200, 0, 200}) {
    const Rgba seen = WindowHarness::PixelAt(*shot, kWidth / 2 + dx, kHeight / 2);
    const Rgba expected = PictureAt(*picture, u(static_cast<float>(dx), 90), 0.5f);
    EXPECT_TRUE(Near(seen, expected, 24)) << "turned, " << dx << ": " << Show(seen) << " expected " << Show(expected);
  }
}

// A 360 video fills the view from the sphere; a flat one shows on the plane ahead, the rest black.
TEST_F(PlayerPixels, APlayingVideoShowsOnItsSurface) {
  StartAsGuest();
  TapAndSettle(TileWithTitle(kCategories, "Ocean"), 2);
  TapAndSettle(TileWithTitle(kCategoryVideos, "Kelp forest"), 2);
  auto kelp = OrvoMobilePlayer::UI::VideoViewerUI::Instance()->CurrentVideo;
  ASSERT_TRUE(kelp);
  auto* video = VideoController::Instance();
  for (bool flat : {false, true}) {
    kelp->twodvideo = flat;
    TapAndSettle(kVideoDetail + "/Play360", 2);
    ASSERT_TRUE(harness_->RunUntil([&] { return video->player && video->player->CurrentTexture() != nullptr; }, 30));
    TapAndSettle(std::string(flat ? "Canvas/Video2D" : "Canvas/Video360") + "/Bottom/Pause", 5);
    auto shot = window_->Shot();
    ASSERT_TRUE(shot);
    WindowHarness::Keep(*shot, flat ? "phone_player_flat_video" : "phone_player_360_video");
    const auto frame = video->player->CurrentTexture();
    const Rgba ahead = PictureAt(*frame, 0.5f, 0.5f);
    EXPECT_TRUE(Near(Centre(*shot), ahead, 24)) << flat << ": " << Show(Centre(*shot)) << " expected " << Show(ahead);
    // Above the plane (a 16:9 picture as wide as the screen) the flat view is the camera's black.
    const Rgba above = WindowHarness::PixelAt(*shot, kWidth / 2, kHeight * 3 / 4);
    EXPECT_EQ(Near(above, {0, 0, 0, 255}, 8), flat) << flat << ": " << Show(above);
    TapAndSettle(std::string(flat ? "Canvas/Video2D" : "Canvas/Video360") + "/Top/Back", 30);
  }
}

// Split-screen is laid out in landscape; a top-bottom picture gives each eye its own half, so the eyes
// see different things where the halves differ; a mono picture gives both eyes the same.
TEST_F(PlayerPixels, EachEyeOfTheSplitScreenSeesItsHalfOfAPackedPicture) {
  StartAsGuest();
  for (bool stereo : {true, false}) {
    auto picture = ShowImage("Bay at noon", "PlayVR", stereo);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(engine::XRSettings::enabled());
    auto shot = window_->Shot();
    ASSERT_TRUE(shot);
    WindowHarness::Keep(*shot, stereo ? "phone_player_vr_top_bottom" : "phone_player_vr_mono");
    ASSERT_EQ(shot->width(), kHeight) << "landscape";
    const int eye = shot->width() / 2;
    int differing = 0, points = 0;
    for (int x = 20; x < eye; x += 20) {
      for (int y = 20; y < shot->height() - 110; y += 20) {  // below the overlay's top strip
        ++points;
        // The eyes stand apart, so an edge may fall a few pixels further along in the right eye.
        bool matched = false;
        for (int shift = -3; shift <= 3 && !matched; ++shift) {
          matched = Near(WindowHarness::PixelAt(*shot, x, y), WindowHarness::PixelAt(*shot, x + eye + shift, y), 24);
        }
        if (!matched) ++differing;
      }
    }
    if (stereo) {
      EXPECT_GT(differing, points / 20) << differing << " of " << points;
    } else {
      EXPECT_LE(differing, points / 100) << differing << " of " << points << " (a blended pixel on an edge may differ)";
    }
    TapAndSettle("Canvas/ImageVR/Top/Back", 30);
    ASSERT_FALSE(engine::XRSettings::enabled());
  }
}

}  // namespace
