// The detail's pictures, its star row and its pointer while a popup is open, on the menu scene over the
// local backend.
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "backend/library/content_library.h"
#include "engine/data/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "foundation/image_manager.h"
#include "headset/detail/detail_pictures.h"
#include "headset/detail/stored_pictures.h"
#include "headset/detail/ui_star_counter.h"
#include "headset/detail/ui_video_detail.h"
#include "headset/testing/headset_world.h"
#include "playback/ui_kit/popup_abstract.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/ui_kit/popup_test_scene.h"

namespace {

using OrvoVRPlayer::Library::OrvoPlayerLibrary;
using OrvoVRPlayer::UI::UIStarCounter;
using OrvoVRPlayer::UI::UIVideoDetail;
using headset_testing::Rgb;
using headset_testing::SolidPng;

constexpr const char* kDetail = "Menu/Main/Videos/Detail";
// Where the catalogue's thumbnail of "Cows" and its author's logo are stored.
constexpr Rgb kThumbColour{230, 120, 20}, kLogoColour{30, 200, 90};

// A missing sprite gives -1 in each channel, a value no colour byte has, so the comparison fails
// without a null being followed.
Rgb FirstPixel(const std::shared_ptr<engine::Sprite>& sprite) {
  if (!sprite) return {-1, -1, -1};
  const auto& p = sprite->texture()->pixels();
  return {p[0], p[1], p[2]};
}

// Ends its set-up past the lobby: Skip is tapped last, so each test starts on the menu with the
// detail and its star row already found.
class DetailPicturesTest : public headset_testing::HeadsetWorld {
 protected:
  void SetUp() override {
    HeadsetWorld::SetUp();
    if (HasFatalFailure()) return;
    // The popup service of the scene, there before the menu wakes and listens to it.
    LoadLobbyAndMenu([this] { ASSERT_TRUE(ui.LoadSceneText(popup_test::Scene(), "popups.scene.json")); });
    // A fatal assertion leaves only the function it stands in, so set-up has to ask whether the
    // loading failed before it goes on.
    if (HasFatalFailure()) return;
    detail = ui.Find<UIVideoDetail>("MenuPages/VideoDetail");
    stars = ui.Find<UIStarCounter>(std::string(kDetail) + "/Stars");
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(stars, nullptr);
    Point("Lobby/WelcomeUser/Skip");
  }

  // Looks for the tile by its label, so the order of the grid does not matter. If no tile says
  // "Featured" nothing is tapped, and the assertions on the selected video have to notice.
  void OpenCows() {
    for (auto* tile : ui.Find("Menu/Main/Categories/Grid")->transform().children()) {
      auto* label = tile->transform().Find("title");
      if (label && label->sceneObject().GetComponent<engine::StyledText>()->text() == "Featured") {
        Point(*tile, "the Featured category");
        break;
      }
    }
    ASSERT_NE(detail->SelectedVideo, nullptr) << ui.ScreenText();
    ASSERT_EQ(detail->SelectedVideo->title, "Cows");
  }

  // The result is dereferenced at once, so `name` must be an image that exists below the detail.
  engine::Image& Picture(const std::string& name) { return *ui.Find<engine::Image>(std::string(kDetail) + "/" + name); }
  bool Loading() { return Active(std::string(kDetail) + "/Thumbnail/Loader"); }
  // Writes the row as text from Star1 to Star5: with the first two filled it reads "**...".
  std::string LitStars() {
    std::string lit;
    for (int i = 1; i <= 5; ++i) lit += Active(std::string(kDetail) + "/Stars/Star" + std::to_string(i) + "/Fill") ? '*' : '.';
    return lit;
  }

  UIVideoDetail* detail = nullptr;
  UIStarCounter* stars = nullptr;
};

TEST_F(DetailPicturesTest, TheDetailShowsTheVideosPicturesWhenTheyArriveAndItsDefaultsWhenTheyCannot) {
  const auto defaultThumb = engine::Assets::Current().Load<engine::Sprite>(OrvoVRPlayer::kDefaultThumb);
  const auto defaultLogo = engine::Assets::Current().Load<engine::Sprite>(OrvoVRPlayer::kAuthorDefaultLogo);
  ASSERT_TRUE(defaultThumb && defaultLogo);

  // Nothing stored yet: the downloads fail, the stand-ins stay and the loader goes.
  OpenCows();
  // Waits out the load that opening the category began, so the Init below starts one of its own.
  ASSERT_TRUE(harness.RunUntil([&] { return !Loading(); }));
  const auto cows = OrvoPlayerLibrary::GetVideoById("v1");
  detail->Init(cows);
  // No frame runs between Init and this check, so it sees the state that Init itself left.
  EXPECT_TRUE(Loading()) << "the loader shows while the thumbnail is on its way";
  EXPECT_EQ(Picture("Thumbnail").overrideSprite, defaultThumb);
  EXPECT_EQ(Picture("AuthorLogo").overrideSprite, defaultLogo);
  ASSERT_TRUE(harness.RunUntil([&] { return !Loading(); }));
  EXPECT_EQ(Picture("Thumbnail").overrideSprite, defaultThumb);
  EXPECT_EQ(Picture("Thumbnail").sprite, defaultThumb);
  EXPECT_EQ(Picture("AuthorLogo").overrideSprite, defaultLogo);

  // Stored now. Cows is opened and, before its pictures come, Pigs (no thumbnail, no author).
  headset_testing::StorePictures(backend, {{headset_testing::kCowsThumbObject, SolidPng(16, 9, kThumbColour)},
                                          {headset_testing::kCowsLogoObject, SolidPng(8, 8, kLogoColour)}});
  detail->Init(cows);
  detail->Init(OrvoPlayerLibrary::GetVideoById("v2"));
  // The loader cannot be the signal here, as it is not shown for Pigs. Both files being in the
  // cache proves that the late pictures did arrive and were not just missing.
  auto* images = KestrionCommons::Utils::ImageManager::Instance();
  ASSERT_TRUE(harness.RunUntil([&] {
    return images->IsFileCached(cows->ThumbnailUrl().value_or("")) && images->IsFileCached(cows->AuthorLogo());
  }));
  // One more frame gives anything that waits on the downloads its chance to set a picture before
  // the checks say that none was set.
  ui.Frame();
  EXPECT_EQ(Picture("Thumbnail").overrideSprite, defaultThumb) << "the earlier video's picture is dropped";
  EXPECT_EQ(Picture("AuthorLogo").overrideSprite, defaultLogo);
  EXPECT_FALSE(Loading()) << "Pigs has no thumbnail to wait for";

  detail->Init(cows);
  ASSERT_TRUE(harness.RunUntil([&] { return !Loading(); }));
  // One pixel is enough, because each stored picture was made from a single colour.
  EXPECT_EQ(FirstPixel(Picture("Thumbnail").overrideSprite), kThumbColour);
  EXPECT_EQ(FirstPixel(Picture("AuthorLogo").overrideSprite), kLogoColour);
  EXPECT_EQ(Picture("Thumbnail").sprite, defaultThumb) << "the base picture stays the stand-in";
}

TEST_F(DetailPicturesTest, TheStarsShowTheUsersRatingAndFollowTheTaps) {
  OpenCows();
  EXPECT_EQ(LitStars(), "*****") << "every video reports five stars";
  const struct {
    int star;
    // The taps follow one another on the same row, each starting from what the last one left. A
    // tap lights the stars up to its own, so 4 after 2 gives four and 1 after 4 gives one. Tapping
    // star 1 while it alone is lit clears the row, and the next tap lights it again.
    const char* lit;
  } taps[] = {{2, "**..."}, {4, "****."}, {1, "*...."}, {1, "....."}, {1, "*...."}, {5, "*****"}};
  for (const auto& tap : taps) {
    Point(std::string(kDetail) + "/Stars/Star" + std::to_string(tap.star));
    EXPECT_EQ(LitStars(), tap.lit) << "after star " << tap.star;
  }
  // Leaves one star lit, so the five expected for the next video cannot be left over from this
  // one.
  Point(std::string(kDetail) + "/Stars/Star1");
  EXPECT_EQ(stars->currentStarCount, 1);
  detail->Init(OrvoPlayerLibrary::GetVideoById("v2"));
  // The row holds its own pointer to the video, which has to move along with the detail's.
  EXPECT_EQ(stars->selectedVideo, detail->SelectedVideo);
  EXPECT_EQ(LitStars(), "*****") << "the next video shows its own rating";
}

TEST_F(DetailPicturesTest, WhileAPopupIsOpenTheMenuIsDimmedAndThePointerLeavesItAlone) {
  OpenCows();
  // Counts the plays to tell whether a tap got through. The same tap is made while the popup is
  // open and after it closes, so the second shows that Play itself works.
  int plays = 0;
  detail->OnPlayVideo.AddListener([&](auto, bool, bool, bool) { ++plays; });
  auto* raycaster = ui.Find("Menu")->GetComponent<engine::GraphicRaycaster>();
  auto* dim = ui.Find<engine::CanvasGroup>("Menu");
  ASSERT_TRUE(raycaster && dim);

  auto* popups = PopupManager::Instance();
  popups->StartRoutine(popups->AddStandardPopup("Note", "Look here"));
  // The popup is added by a routine, so frames have to pass before its clone can be found and the
  // menu has reacted.
  ui.Frame(2);
  auto* popup = ui.Find<PopupAbstract>("Canvas/Popups/Standard(Clone)");
  ASSERT_NE(popup, nullptr);
  // The menu changes in two separate ways, and both must be undone later: its raycaster is off and
  // its group's alpha is 0.3.
  EXPECT_FALSE(raycaster->enabled());
  EXPECT_FLOAT_EQ(dim->alpha, 0.3f);
  Point(std::string(kDetail) + "/Play");
  EXPECT_EQ(plays, 0) << "the tap went nowhere while the popup was open";

  popup->OnClose();
  ui.Frame(2);
  EXPECT_TRUE(raycaster->enabled());
  EXPECT_FLOAT_EQ(dim->alpha, 1.0f);
  Point(std::string(kDetail) + "/Play");
  EXPECT_EQ(plays, 1) << "the pointer is back";
}

}  // namespace
