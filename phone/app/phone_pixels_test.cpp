// The gallery and the detail page as the window draws them: colours of the theme where the layout
// puts the bars, tiles and buttons, pictures from the catalogue, and the share text on the clipboard.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"

#include "phone/hub/video_player_ui_manager.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using testing_support::WindowHarness;

constexpr int kWidth = 540, kHeight = 960;  // half the 1080 x 1920 reference

bool Near(std::array<int, 4> p, std::array<float, 3> colour, int tolerance = 6) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(p[static_cast<std::size_t>(i)] - static_cast<int>(colour[static_cast<std::size_t>(i)] * 255 + 0.5f)) > tolerance) return false;
  }
  return true;
}

std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

const std::array<float, 3> kBar{0.094f, 0.110f, 0.149f}, kCard{0.161f, 0.184f, 0.243f}, kPrimary{0.180f, 0.549f, 0.941f},
    kSurface{0.118f, 0.137f, 0.184f};

class PhonePixels : public PhoneWorld {
 protected:
  void SetUp() override {
    UseWindow(kWidth, kHeight);
    PhoneWorld::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
  }
  // The point of a screen rectangle's centre in the window (y up from the bottom row).
  std::pair<int, int> Centre(const std::string& path) {
    const auto c = driver_->CenterOf(path);
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
  }
  // Runs until the image shows a picture, and a frame more so it is drawn.
  bool PictureArrives(const std::string& path) {
    const bool arrived = harness_->RunUntil([&] {
      auto* image = driver_->Find<engine::Image>(path);
      return image != nullptr && image->sprite != nullptr;
    }, 60);
    harness_->Step(2);
    return arrived;
  }
  std::array<int, 4> At(const engine::Texture& shot, std::pair<int, int> p) { return WindowHarness::PixelAt(shot, p.first, p.second); }
};

TEST_F(PhonePixels, TheCategoryGalleryDrawsItsBarsTilesAndPictures) {
  StartAsGuest();
  const std::string ocean = TileWithTitle(kCategories, "Ocean");
  ASSERT_FALSE(ocean.empty());
  ASSERT_TRUE(PictureArrives(ocean + "/Thumbnail"));
  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "phone_gallery");
  EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, 5, kHeight - 5), kBar)) << Show(WindowHarness::PixelAt(*shot, 5, kHeight - 5));
  EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, 5, 5), kBar)) << Show(WindowHarness::PixelAt(*shot, 5, 5));
  // The videos tab is on: its mark tints it with the primary colour.
  const auto tab = At(*shot, Centre(kBottomBar + "/Videos"));
  EXPECT_GT(tab[2], tab[0] + 40) << Show(tab);
  const auto card = Centre(ocean + "/Title");
  EXPECT_TRUE(Near(At(*shot, {card.first, card.second + 50}), kCard)) << Show(At(*shot, {card.first, card.second + 50}));
  // The category's picture replaced the tile's grey placeholder.
  const auto picture = At(*shot, Centre(ocean + "/Thumbnail"));
  EXPECT_FALSE(Near(picture, kSurface)) << Show(picture);
}

TEST_F(PhonePixels, TheDetailPageDrawsItsPictureAndButtonsAndSharesToTheClipboard) {
  StartAsGuest();
  engine::Share::Current().Use(std::make_unique<engine::DesktopShareSheet>());
  OrvoMobilePlayer::UI::VideoPlayerUIManager::Instance()->OnVideoSelected(
      OrvoMobilePlayer::UI::VideoPlayerUIManager::Instance()->GetVideoById("v-reef"));
  ASSERT_TRUE(PictureArrives(kVideoDetail + "/Thumbnail"));
  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "phone_detail");
  const auto play = At(*shot, {Centre(kVideoDetail + "/Play360").first - 80, Centre(kVideoDetail + "/Play360").second});
  EXPECT_TRUE(Near(play, kPrimary)) << Show(play);
  const auto thumbnail = At(*shot, Centre(kVideoDetail + "/Thumbnail"));
  EXPECT_FALSE(Near(thumbnail, kSurface)) << Show(thumbnail);

  TapAndSettle(kVideoDetail + "/Options", 2);
  window_->Click(driver_->CenterOf(kVideoSheet + "/Share"));
  harness_->Step(2);
  char* clip = SDL_GetClipboardText();
  const std::string text = clip ? clip : "";
  SDL_free(clip);
  EXPECT_NE(text.find("Watch \"Coral reef dive\" on "), std::string::npos) << text;
  auto sheet = window_->Shot();
  WindowHarness::Keep(*sheet, "phone_video_sheet");
}

}  // namespace
