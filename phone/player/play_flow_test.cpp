// A play from a detail page to the player view and back, on the demo catalogue of the local backend.
#include <gtest/gtest.h>


#include <nlohmann/json.hpp>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "foundation/file_controller.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/world/renderer.h"
#include "engine/xr/xr_settings.h"
#include "phone/app/phone_app.h"
#include "phone/detail/environment_detail_ui.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/player/player_overlays.h"
#include "phone/player/ui_player_environment_controller.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"
#include "playback/questionaire_manager.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "playback/video_controller.h"

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;
using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

const std::string kMain = "Canvas/MainUI";
const std::string kBeforeInvitation = "Canvas/Questionaire/Before/Panel";
const std::string kAfterInvitation = "Canvas/Questionaire/After/Panel";

// Fixture shared by the suites below: its helpers reach a video or image by tapping through the
// menus as a user would, and leave the checks of the play itself to the tests. A failed ASSERT
// inside a helper ends that helper and not the calling test.
class PlayFlowBase : public PhoneWorld {
 protected:
  // The phone as a guest, each questionnaire run noted.
  void StartWithQuestionaires() {
    StartAsGuest();
    QuestionaireManager::Instance()->QuestionaireStarted.AddListener([this](const VideoQuestionaireRun& run) { runs_.push_back(run); });
  }
  // The sign-in answers through a callback, so the flag is polled while the harness runs; reaching
  // the limit of 60 fails with the log.
  void SignInDemoUser() {
    bool signedIn = false;
    UserController::Instance()->FirebaseLogin("demo@orvovr.local", "orvovr-demo", [&](const std::string&) { signedIn = true; });
    ASSERT_TRUE(harness_->RunUntil([&] { return signedIn; }, 60)) << harness_->Log().Joined();
    harness_->Step(3);
  }
  // Featured videos sit in a list on the videos page itself, while another category must be tapped
  // first and its own list searched. An empty path means no tile bore the title, and the screen's
  // text is then printed instead of tapping nothing.
  void OpenVideo(const std::string& category, const std::string& title) {
    TapAndSettle(kBottomBar + "/Videos", 2);
    std::string tile;
    if (category == "Featured") {
      tile = TileWithTitle(kPages + "/CategoryVideos/Featured/List/Scroll/Viewport/Content", title);
    } else {
      TapAndSettle(TileWithTitle(kCategories, category), 2);
      tile = TileWithTitle(kCategoryVideos, title);
    }
    ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
    TapAndSettle(tile, 2);
    ASSERT_TRUE(Shows(title)) << driver_->ScreenText();
  }
  // Taps a play button and runs until the player has a picture (or gave up).
  void Play(const std::string& button) {
    TapAndSettle(kVideoDetail + "/" + button, 2);
    // A before-view questionnaire is not the point here: it is skipped.
    if (Active(kBeforeInvitation)) TapAndSettle(kBeforeInvitation + "/Decline", 2);
    // The wait ends on three cases: no controller, a play that is not running, or a first texture;
    // the order of the tests keeps null pointers from being followed. Its result is dropped, so a
    // refused play or a timeout also returns normally and the test must check IsPlaying itself.
    harness_->RunUntil([] {
      auto* video = VideoController::Instance();
      return video == nullptr || !video->IsPlaying || (video->player && video->player->CurrentTexture() != nullptr);
    }, 30);
    harness_->Step(2);
  }
  void OpenImage(const std::string& title) {
    TapAndSettle(kBottomBar + "/Images", 2);
    TapAndSettle(TileWithTitle(kImageCategories, "Ocean"), 2);
    const std::string tile = TileWithTitle(kCategoryImages, title);
    ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
    TapAndSettle(tile, 2);
  }
  // A path that finds no object counts as inactive, so a false result covers both hidden and
  // absent objects.
  bool Active(const std::string& path) {
    auto* o = driver_->Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  // Both accessors dereference the instance unchecked, so they may be used only once the world has
  // been started.
  UIPlayerEnvironmentController& view() { return *UIPlayerEnvironmentController::Instance(); }
  VideoController& player() { return *VideoController::Instance(); }
  // Hands out the hub's own shared object, not a copy: tests compare it by pointer with the view's
  // current video and change its fields to steer the next play. A title nobody has gives null.
  std::shared_ptr<Video> VideoTitled(const std::string& title) {
    for (const auto& v : VideoPlayerUIManager::Instance()->GetAllVideos()) {
      if (v->Title() == title) return v;
    }
    return nullptr;
  }
  // Turns an activity record into its text and progress, with -1 standing for a missing progress:
  // the text "Played Video: Coral reef dive" with progress 0 becomes "Played Video: Coral reef
  // dive 0". A database node that is not an object gives an empty list, so callers can poll before
  // anything was written.
  std::vector<std::string> ActivityNames() {
    std::vector<std::string> names;
    const auto log = server_->ReadDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + "activity/en-US");
    if (log.is_object()) {
      for (const auto& [key, entry] : log.items()) {
        // A sign-in record would otherwise satisfy a wait for the first play record and upset the
        // exact comparison of the list.
        if (entry.value("activity", "").find("Logged in") != std::string::npos) continue;
        names.push_back(entry.value("activity", "") + " " + std::to_string(entry.value("progress", -1)));
      }
    }
    return names;
  }
  std::vector<VideoQuestionaireRun> runs_;
};

class PlayFlow : public PlayFlowBase {};

TEST_F(PlayFlow, AStreamedVideoPlaysOnTheSphereIsRecordedAndBackLeavesTheViewOnce) {
  StartAsGuest();
  SignInDemoUser();
  OpenVideo("Ocean", "Coral reef dive");
  int backs = 0;
  // The counter sees each firing of the event, so the repeated checks below catch a back reported
  // twice for one press as well as one that comes late.
  view().BackFromPlayer.AddListener([&] { ++backs; });
  Play("Play360");

  ASSERT_TRUE(player().IsPlaying) << harness_->Log().Joined();
  EXPECT_EQ(view().currentPlayingVideo, VideoTitled("Coral reef dive"));
  EXPECT_TRUE(Active("VideoSphere"));
  EXPECT_FALSE(Active("Videoplane"));
  EXPECT_TRUE(Active("Canvas/Video360"));
  EXPECT_FALSE(Active(kMain));
  EXPECT_TRUE(Shows("Coral reef dive")) << driver_->ScreenText();
  // Streamed: the HLS address of a video that is not stored.
  EXPECT_TRUE(harness_->Log().Contains("reef.m3u8")) << harness_->Log().Joined();
  auto* subtitles = driver_->Find<engine::TextGraphic>("Canvas/Subtitles");
  ASSERT_NE(subtitles, nullptr);
  EXPECT_TRUE(harness_->RunUntil([&] { return subtitles->text() == "Welcome to the reef."; }, 30)) << subtitles->text();
  // The wait ends at the first record and the whole list is then compared, so a duplicate already
  // written shows up as a second element.
  ASSERT_TRUE(harness_->RunUntil([&] { return !ActivityNames().empty(); }, 30));
  EXPECT_EQ(ActivityNames(), (std::vector<std::string>{"Played Video: Coral reef dive 0"}));

  TapAndSettle("Canvas/Video360/Top/Back", 1);
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(player().IsPlaying);
  EXPECT_EQ(view().currentPlayingVideo, nullptr);
  EXPECT_EQ(subtitles->text(), "");
  for (const char* group : {"Canvas/Video360", "Canvas/Video2D", "Canvas/VideoVR", "Canvas/Image360", "Canvas/ImageVR"}) {
    EXPECT_FALSE(Active(group)) << group;
  }
  // The textures must be released as well as the surfaces hidden; otherwise the last picture would
  // still be on the material when the surface is next shown.
  for (const char* surface : {"VideoSphere", "EnvironmentSphere", "Videoplane"}) {
    auto* renderer = driver_->Find<engine::Renderer>(surface);
    ASSERT_NE(renderer, nullptr) << surface;
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), nullptr) << surface;
  }
  // The play is torn down within the one step of the tap, but the return of the menus and of
  // portrait is checked only after ten more.
  harness_->Step(10);
  EXPECT_TRUE(Active(kMain));
  EXPECT_FALSE(Active("VideoSphere"));
  EXPECT_TRUE(Shows("Coral reef dive")) << "the detail page is back";
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  EXPECT_FALSE(engine::XRSettings::enabled());
  EXPECT_EQ(backs, 1);

  // In split-screen too, one record per play.
  Play("PlayVR");
  ASSERT_TRUE(player().IsPlaying);
  ASSERT_TRUE(harness_->RunUntil([&] { return ActivityNames().size() == 2; }, 30));
  EXPECT_EQ(ActivityNames(), (std::vector<std::string>{"Played Video: Coral reef dive 0", "Played Video: Coral reef dive 0"}));
  TapAndSettle("Canvas/VideoVR/Top/Back", 10);
  EXPECT_EQ(backs, 2);
  EXPECT_TRUE(Active(kMain));
}

// Split-screen needs the viewer device and landscape, and keeps both; a flat video stays on the plane.
TEST_F(PlayFlow, EachPlayShowsItsSurfaceAndOverlayInItsMode) {
  StartAsGuest();
  // The rows run in order in one world, so each play starts from what the previous one left
  // behind; reordering them loses the changes from flat to 360 and from viewer to plain screen
  // that they test.
  const struct {
    const char* button;
    bool flat;
    const char* surface;
    const char* overlay;
    bool xr;
  } cases[] = {
      {"PlayVR", false, "VideoSphere", "Canvas/VideoVR", true},
      {"Play360", true, "Videoplane", "Canvas/Video2D", false},
      // After a flat play, a 360 video in the viewer goes on the sphere, and a flat one on the plane.
      {"PlayVR", false, "VideoSphere", "Canvas/VideoVR", true},
      {"Play360", true, "Videoplane", "Canvas/Video2D", false},
      {"PlayVR", true, "Videoplane", "Canvas/VideoVR", true},
      {"Play360", false, "VideoSphere", "Canvas/Video360", false},
  };
  OpenVideo("Ocean", "Kelp forest");
  auto kelp = VideoTitled("Kelp forest");
  for (const auto& c : cases) {
    const std::string what = std::string(c.button) + (c.flat ? " flat" : " 360");
    // The flag is set on the shared video before the tap, so the same detail page serves flat and
    // 360 plays without being reopened.
    kelp->twodvideo = c.flat;
    Play(c.button);
    harness_->Step(20);
    EXPECT_TRUE(player().IsPlaying) << what;
    EXPECT_TRUE(Active(c.surface)) << what;
    EXPECT_FALSE(Active(std::string(c.surface) == "VideoSphere" ? "Videoplane" : "VideoSphere")) << what;
    EXPECT_TRUE(Active(c.overlay)) << what;
    EXPECT_EQ(engine::XRSettings::enabled(), c.xr) << what;
    EXPECT_EQ(engine::XRSettings::loadedDeviceName(), c.xr ? engine::XRSettings::kPhoneViewer : "") << what;
    EXPECT_EQ(engine::Screen::orientation(),
              c.xr ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait) << what;
    EXPECT_EQ(engine::Screen::width() > engine::Screen::height(), c.xr) << what;
    view().OnPlayerBackPressed();
    harness_->Step(20);
    // Fatal, because the next row taps a button on the detail page, which needs the menus back.
    ASSERT_TRUE(Active(kMain)) << what;
  }
}

TEST_F(PlayFlow, AnAfterViewQuestionaireIsAskedOncePerPlayAndNeverForAnImage) {
  StartWithQuestionaires();
  OpenVideo("Nature", "Forest walk");
  Play("Play360");
  ASSERT_TRUE(player().IsPlaying);
  // The four-second video runs to its end: the player's end and the view's back are both heard.
  ASSERT_TRUE(harness_->RunUntil([&] { return !player().IsPlaying; }, 60));
  harness_->Step(3);
  // Both signals can ask for the questionnaire, yet a single run must come of them.
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_FALSE(runs_[0]->beforeViewed);
  EXPECT_EQ(runs_[0]->questionaire->Title, "After the walk");
  EXPECT_TRUE(Active(kMain));
  TapAndSettle(kAfterInvitation + "/Decline", 2);

  // This play is left by the Back button instead of running out, so the count goes from 1 to 2 by
  // the other route.
  Play("PlayVR");
  TapAndSettle("Canvas/VideoVR/Top/Back", 3);
  EXPECT_EQ(runs_.size(), 2u) << "back asks it too, once";
  TapAndSettle(kAfterInvitation + "/Decline", 2);

  OpenImage("Harbour panorama");
  TapAndSettle(kImageDetail + "/Play360", 3);
  ASSERT_TRUE(Active("EnvironmentSphere"));
  TapAndSettle("Canvas/Image360/Top/Back", 3);
  EXPECT_TRUE(Active(kMain));
  EXPECT_EQ(runs_.size(), 2u) << "returning from an image asks nothing";
}

TEST_F(PlayFlow, ABeforeViewQuestionairePlaysInTheRequestedModeOnceAnswered) {
  StartWithQuestionaires();
  OpenVideo("Ocean", "Coral reef dive");
  // Tapped directly, since Play would decline the invitation that this test is about.
  TapAndSettle(kVideoDetail + "/PlayVR", 2);
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_TRUE(runs_[0]->beforeViewed);
  EXPECT_TRUE(runs_[0]->isVR);
  EXPECT_FALSE(player().IsPlaying);
  EXPECT_EQ(view().currentPlayingVideo, nullptr);
  EXPECT_TRUE(Active(kMain));

  // Finishing is signalled by hand with the very run that was noted. The run carries the requested
  // mode in isVR, so the split-screen overlay must come up though no button is tapped again.
  QuestionaireManager::Instance()->QuestionaireFinished.Invoke(runs_[0]);
  harness_->Step(20);
  EXPECT_TRUE(player().IsPlaying);
  EXPECT_TRUE(Active("Canvas/VideoVR"));
  EXPECT_TRUE(engine::XRSettings::enabled());
  EXPECT_EQ(runs_.size(), 1u) << "the after-view lookup waits for the end";
}

// Mended faults of the play flow, each ending on the menus with nothing current.
TEST_F(PlayFlow, PlaysThatCannotShowAnythingLeaveTheMenusOnScreen) {
  StartAsGuest();
  OpenVideo("Featured", "City flyover (HD only)");
  TapAndSettle(kVideoDetail + "/Quality/Switch/Knob", 2);  // SD, which this video does not have
  TapAndSettle(kVideoDetail + "/Play360", 2);
  EXPECT_TRUE(Active("Canvas/PlayMessage"));
  EXPECT_TRUE(Shows("no file in the chosen quality")) << driver_->ScreenText();
  EXPECT_EQ(view().currentPlayingVideo, nullptr);
  EXPECT_FALSE(player().IsPlaying);
  EXPECT_TRUE(Active(kMain));
  harness_->AdvanceTime(3.1);
  EXPECT_FALSE(Active("Canvas/PlayMessage"));

  // A sync host's stop leaves the view: the menus stay once the next frames ran.
  OpenVideo("Ocean", "Kelp forest");
  Play("Play360");
  ASSERT_TRUE(player().IsPlaying);
  // The host's stop is delivered by calling the view's handler, so no session is needed; the five
  // steps would also expose a later frame that hides the menus again.
  view().OnRemoteStopReceived();
  harness_->Step(5);
  EXPECT_FALSE(player().IsPlaying);
  EXPECT_EQ(view().currentPlayingVideo, nullptr);
  EXPECT_TRUE(Active(kMain));
  EXPECT_FALSE(Active("VideoSphere"));

  // The back key with nothing current does nothing; during a play it leaves the view.
  int backs = 0;
  // Counting starts only here, so the stop above is not in it and the first Escape must leave it
  // at 0.
  view().BackFromPlayer.AddListener([&] { ++backs; });
  driver_->PressKey(engine::KeyCode::Escape);
  harness_->Step(2);
  EXPECT_EQ(backs, 0);
  Play("Play360");
  driver_->PressKey(engine::KeyCode::Escape);
  harness_->Step(2);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(Active(kMain));
}

}  // namespace

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;

class PlayerOverlays : public PlayFlowBase {};

TEST_F(PlayerOverlays, EachButtonOfTheSplitScreenOverlayActsOnce) {
  StartAsGuest();
  OpenVideo("Ocean", "Kelp forest");
  Play("PlayVR");
  auto* overlay = view().UIVRCanvas.Get();
  ASSERT_NE(overlay, nullptr);
  int pauses = 0, plays = 0, backs = 0;
  // The base Start wires these buttons in code, and Fields also offers the same handlers to the
  // scene; a button bound both ways would raise its count to 2 on one tap.
  overlay->PausePressed.AddListener([&] { ++pauses; });
  overlay->PlayPressed.AddListener([&] { ++plays; });
  view().BackFromPlayer.AddListener([&] { ++backs; });
  const std::string bottom = "Canvas/VideoVR/Bottom";
  ASSERT_TRUE(Active(bottom + "/Pause"));
  EXPECT_FALSE(Active(bottom + "/Play"));
  TapAndSettle(bottom + "/Pause", 2);
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(player().IsPlaying);
  EXPECT_TRUE(Active(bottom + "/Play"));
  EXPECT_FALSE(Active(bottom + "/Pause"));
  TapAndSettle(bottom + "/Play", 2);
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(player().IsPlaying);
  TapAndSettle("Canvas/VideoVR/Top/Back", 2);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(plays, 1);
}

TEST_F(PlayerOverlays, TheImageOverlayShowsItsLoadingIndicatorUntilThePictureIsOnTheSphere) {
  StartAsGuest();
  OpenImage("Harbour panorama");
  // Seen right after the hub handed the image over: the picture cannot have arrived yet.
  bool loadingShown = false;
  // The state is sampled inside the event, because once the tap has settled the picture may
  // already be there and the indicator gone. The local flag is captured by reference.
  EnvironmentDetailUI::OnPlayEnvironment360.AddListener(*driver_->Find("PlayerView"),
                                                        [&](const std::shared_ptr<Image360>&) { loadingShown = Active("Canvas/Image360/Loading"); });
  TapAndSettle(kImageDetail + "/Play360", 1);
  EXPECT_TRUE(loadingShown);
  EXPECT_TRUE(Active("Canvas/Image360"));
  auto* sphere = driver_->Find<engine::Renderer>("EnvironmentSphere");
  ASSERT_NE(sphere, nullptr);
  // A texture on the sphere's material marks the arrival of the picture; the indicator must be
  // hidden by that same moment.
  ASSERT_TRUE(harness_->RunUntil([&] { return sphere->sharedMaterial()->mainTexture() != nullptr; }, 30));
  EXPECT_FALSE(Active("Canvas/Image360/Loading"));
  EXPECT_TRUE(Active("EnvironmentSphere"));
  EXPECT_TRUE(sphere->sharedMaterial()->IsKeywordEnabled("STEREO_NONE"));
  EXPECT_TRUE(Shows("Harbour panorama")) << driver_->ScreenText();
}

}  // namespace

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;

class PlayerSyncClient : public PlayFlowBase {};

TEST_F(PlayerSyncClient, AHostsPlayShowsAStoredFileAndRefusesOneThatIsNot) {
  StartAsGuest();
  OpenVideo("Ocean", "Kelp forest");
  auto kelp = VideoTitled("Kelp forest");
  auto* files = KestrionCommons::Utils::FileController::Instance.Get();
  const std::string hd = kelp->HDUrl().value_or("");
  driver_->Tap(kVideoDetail + "/Download");
  // The file counts as stored once its HD address is in the preferences, so the test waits for
  // that before a host asks for it.
  ASSERT_TRUE(harness_->RunUntil([&] { return files->HasFileInPrefs(hd); }, 60));
  EXPECT_EQ(view().ForcePlayHDIfAvailable(*kelp), hd);
  EXPECT_EQ(view().ForcePlayHDIfAvailable(*VideoTitled("Coral reef dive")), "");

  // The sync client's own events reach the view.
  using Client = KestrionCommons::SyncHost::Controllers::SyncHostClientController;

  // The events are static and are invoked here directly, so no host takes part.
  Client::OnEnteredRoom.Invoke();
  EXPECT_TRUE(view().synced());
  Client::OnPlayRecieved.Invoke("v-kelp", 12);
  harness_->Step(5);
  EXPECT_TRUE(player().IsPlaying);
  EXPECT_TRUE(harness_->Log().Contains("Ready from disk:")) << "the stored HD file, not the stream";
  EXPECT_EQ(view().currentPlayingVideo, kelp);
  EXPECT_EQ(view().syncedvideo, kelp);
  EXPECT_TRUE(Active("VideoSphere"));
  EXPECT_FALSE(Active(kMain));

  Client::OnPauseRecieved.Invoke();
  EXPECT_FALSE(player().IsPlaying);
  // The pause has set IsPlaying to false, which is the condition under which entering a room
  // clears the current video.
  Client::OnEnteredRoom.Invoke();
  EXPECT_EQ(view().currentPlayingVideo, nullptr) << "entering while nothing plays forgets the video";

  Client::OnPlayRecieved.Invoke("v-reef", 0);
  harness_->Step(5);
  EXPECT_FALSE(player().IsPlaying);
  EXPECT_EQ(view().currentPlayingVideo, nullptr);
  // A refused play still moves syncedvideo on to the requested video; only currentPlayingVideo
  // stays null.
  EXPECT_EQ(view().syncedvideo, VideoTitled("Coral reef dive"));
  EXPECT_TRUE(Active(kMain));

  Client::OnPlayRecieved.Invoke("no-such-video", 0);
  EXPECT_EQ(view().syncedvideo, VideoTitled("Coral reef dive")) << "an unknown id is ignored";
  Client::OnPlayerDisconnected.Invoke();
  EXPECT_FALSE(view().synced());
  EXPECT_TRUE(Active(kMain));
}

}  // namespace
