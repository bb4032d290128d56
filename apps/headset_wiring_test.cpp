// The headset app's main scene as a person uses it on the demo catalogue: popups that ask before a delete
// and say when the device is offline, the reef's questionnaire before its video, an experience's bundle
// downloaded and opened, a sync room closing the lobby, a 360 picture in the home sphere, the tutorial.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/headset_app_world.h"
#include "engine/core/scene.h"
#include "engine/services/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "headset/home/background_360_image_controller.h"
#include "headset/main/orvo_player_vr_abstract.h"
#include "playback/questionaire_manager.h"
#include "playback/video_downloader.h"
#include "synchost/controllers/sync_host_client_controller.h"

namespace app_testing {
namespace {

constexpr const char* kDetail = "Menu/Main/Videos/Detail";
constexpr const char* kYesNo = "Popups/Container/YesNo(Clone)";

class HeadsetWiring : public HeadsetAppWorld {
 protected:
  std::string Playing() {
    auto* main = engine::FindInScene<OrvoVRPlayer::Main::OrvoPlayerVRAbstract>(
        engine::SceneManager::GetActiveScene(), true);
    const auto& video = main ? main->CurrentPlaying() : nullptr;
    return video ? video->title.value_or("") : "";
  }
  // The menu as the popup service leaves it: dimmed and out of the ray's reach, or back.
  void ExpectMenuDimmed(bool dimmed) {
    auto* group = ui.Find<engine::CanvasGroup>("Menu");
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, dimmed ? 0.3f : 1.0f);
    auto* raycaster = ui.Find<engine::GraphicRaycaster>("Menu");
    ASSERT_NE(raycaster, nullptr);
    EXPECT_EQ(raycaster->enabled(), !dimmed);
  }
};

TEST_F(HeadsetWiring, DeletingAStoredVideoAsksFirstAndDeletesOnlyOnYes) {
  OpenVideo("Ocean", "Coral reef dive");
  if (HasFatalFailure()) return;
  Point(std::string(kDetail) + "/Download");
  auto* downloads = VideoDownloader::Instance();
  ASSERT_TRUE(harness.RunUntil([&] { return downloads->IsVideoDownloaded("v-reef", true); }, 30));
  ASSERT_TRUE(harness.RunUntil([&] { return Active(std::string(kDetail) + "/Delete"); }));

  struct Answer {
    const char* button;
    bool stored;
  };
  for (const Answer answer : {Answer{"No", true}, Answer{"Yes", false}}) {
    SCOPED_TRACE(answer.button);
    Point(std::string(kDetail) + "/Delete");
    ASSERT_TRUE(Active(kYesNo)) << ui.ScreenText();
    EXPECT_TRUE(Shows("Delete Video"));
    EXPECT_TRUE(Shows("Are you sure you want to delete the video?"));
    ExpectMenuDimmed(true);
    Point(std::string(kYesNo) + "/" + answer.button);
    EXPECT_EQ(ui.Find(kYesNo), nullptr) << "the popup closes";
    ExpectMenuDimmed(false);
    EXPECT_EQ(downloads->IsVideoDownloaded("v-reef", true), answer.stored);
  }
  EXPECT_FALSE(Active(std::string(kDetail) + "/Delete"));
  EXPECT_EQ(Text(std::string(kDetail) + "/Play/Text"), "Stream");
}

TEST_F(HeadsetWiring, OfflinePlayShowsTheNoInternetPopupAndTheInternetPanel) {
  OpenVideo("Ocean", "Kelp forest");
  if (HasFatalFailure()) return;
  GoOffline();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Active("OnTop/InternetNeeded"));
  Point(std::string(kDetail) + "/Play");
  EXPECT_TRUE(Shows("No internet")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Please connect to the internet to continue"));
  EXPECT_TRUE(Active("OnTop/InternetNeeded")) << "the panel over everything";
  EXPECT_EQ(Playing(), "");
  // The panel lies nearest; its OK goes first, then the popup's.
  Point("OnTop/InternetNeeded/Ok");
  EXPECT_FALSE(Active("OnTop/InternetNeeded"));
  Point("Popups/Container/Standard(Clone)/Ok");
  EXPECT_FALSE(Shows("No internet"));
  ExpectMenuDimmed(false);
}

TEST_F(HeadsetWiring, TheReefAsksItsQuestionnaireBeforeItPlays) {
  OpenVideo("Ocean", "Coral reef dive");
  if (HasFatalFailure()) return;
  auto* manager = QuestionaireManager::Instance();
  ASSERT_NE(manager, nullptr);

  // Declined: the video plays at once, without the questions.
  Point(std::string(kDetail) + "/Play");
  ASSERT_TRUE(Shows("Would you like to fill it?")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Questionaire"));
  EXPECT_EQ(Playing(), "") << "nothing plays while it asks";
  Point(std::string(kYesNo) + "/No");
  EXPECT_FALSE(Shows("Have you snorkelled before?"));
  EXPECT_EQ(Playing(), "Coral reef dive");
  EXPECT_TRUE(manager->filesQueue.empty());

  // Answered, once the short video has ended: the questions show, two answers are queued, then it plays.
  ASSERT_TRUE(harness.RunUntil([&] { return Playing().empty() && Active(std::string(kDetail) + "/Play"); }, 30))
      << ui.ScreenText();
  Point(std::string(kDetail) + "/Play");
  Point(std::string(kYesNo) + "/Yes");
  ASSERT_TRUE(Shows("Before the dive")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Have you snorkelled before?"));
  EXPECT_TRUE(Shows("How do you feel about deep water?"));
  EXPECT_EQ(Playing(), "");
  PointText("Calm");
  PointText("Yes");
  Point("Popups/Container/Questionaire(Clone)/Send");
  EXPECT_FALSE(Shows("Before the dive"));
  EXPECT_EQ(Playing(), "Coral reef dive");
  ASSERT_EQ(manager->filesQueue.size(), 2u);
  EXPECT_EQ(manager->filesQueue[0]->Answer, std::optional<std::string>("Yes"));
  EXPECT_EQ(manager->filesQueue[1]->Answer, std::optional<std::string>("Calm"));
  EXPECT_EQ(manager->filesQueue[0]->UserEmail, std::optional<std::string>("Guest"));
}

}  // namespace
}  // namespace app_testing
