// The phone scene's panels over everything: the internet panel when an activity needs a connection
// while offline, the load-error panel when a video cannot be loaded; each OK closes its panel.
#include <gtest/gtest.h>

#include "foundation/internet_controller.h"
#include "phone/testing/phone_world.h"
#include "playback/video_controller.h"

namespace {

const std::string kOnTop = "Canvas/OnTop";

class OnTopPanels : public phone_testing::PhoneWorld {
 protected:
  // A path that finds nothing also gives false, so the first check in each test cannot tell a
  // hidden panel from a missing one. The later ASSERT_TRUE shows that the path is right.
  bool Active(const std::string& path) {
    engine::SceneObject* o = driver_->Find(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(OnTopPanels, OfflineSignInShowsTheInternetPanelUntilItsOk) {
  StartPhone();
  ASSERT_FALSE(Active(kOnTop + "/InternetNeeded"));
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  server_->Stop();
  harness_->AdvanceTime(6);
  // Stopping the server does not change IsOnline by itself; the probe has to notice. Tapping
  // before it does would test sign-in while the phone still counts as online.
  ASSERT_TRUE(harness_->RunUntil([probe] { return !probe->IsOnline(); }, 60));
  TapAndSettle("Canvas/MainUI/Pages/Login/Main/Home/SignIn", 2);
  ASSERT_TRUE(Active(kOnTop + "/InternetNeeded")) << driver_->ScreenText();
  EXPECT_TRUE(Shows("This needs an internet connection."));
  TapAndSettle(kOnTop + "/InternetNeeded/Panel/Ok", 2);
  EXPECT_FALSE(Active(kOnTop + "/InternetNeeded"));
}

TEST_F(OnTopPanels, AVideoThatCannotBeLoadedShowsTheErrorPanelUntilItsOk) {
  StartAsGuest();
  ASSERT_FALSE(Active(kOnTop + "/LoadingError"));
  auto* player = VideoController::Instance();
  ASSERT_NE(player, nullptr);
  // The server keeps running here, so the failure comes from the missing file and not from being
  // offline.
  player->PlayUrl(server_->BaseUrl() + "no-such-video.mp4", false, false, false, "", "");
  // The load fails some time after PlayUrl returns, so the panel is waited for rather than checked
  // at once.
  ASSERT_TRUE(harness_->RunUntil([&] { return Active(kOnTop + "/LoadingError"); }, 30)) << harness_->Log().Joined();
  EXPECT_TRUE(Shows("The video cannot be loaded"));
  TapAndSettle(kOnTop + "/LoadingError/Panel/Ok", 2);
  EXPECT_FALSE(Active(kOnTop + "/LoadingError"));
}

}  // namespace
