/*
 * Pins the exact share links and texts, spacing included, and the rounding of the progress label
 * on video tiles.
 */
#include "phone/detail/share_text.h"

#include <gtest/gtest.h>

#include "phone/galleries/video_button.h"

namespace {

using namespace OrvoMobilePlayer::UI;

TEST(ShareText, VideoAndImageTextsAndLinks) {
  EXPECT_EQ(VideoShareLink("https://web.example/", "v-1"), "https://web.example/player?video=v-1");
  EXPECT_EQ(ImageShareLink("https://web.example/", "i-1"), "https://web.example/display?image=i-1");
  EXPECT_EQ(VideoShareText("Reef", "OrvoVR", "L"), "Watch \"Reef\" on OrvoVR. View it now in OrvoVR Web App at L ");
  EXPECT_EQ(ImageShareText("Bay", "OrvoVR", "L"), "Watch \"Bay\"  on OrvoVR. View it now in OrvoVR Web App at L ");
}

// 0.125 is exactly 12.5 percent and gives 12, where rounding halves up would give 13; 0.135 goes
// to the even 14. The last case shows a small fraction falling to 0%.
TEST(VideoTileProgress, WholePercentWithHalvesToEven) {
  const struct {
    float fraction;
    const char* text;
  } cases[] = {{0.125f, "12%"}, {0.135f, "14%"}, {0.7f, "70%"}, {1.0f, "100%"}, {0.004f, "0%"}};
  for (const auto& c : cases) EXPECT_EQ(VideoButton::ProgressText(c.fraction), c.text) << c.fraction;
}

}  // namespace
