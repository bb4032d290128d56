// The headset app's main scene as a person uses it on the demo catalogue: popups that ask before a delete
// and say when the device is offline, the reef's questionnaire before its video, an experience's bundle
// downloaded and opened, a sync room closing the lobby, a 360 picture in the home sphere, the tutorial.
#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/headset_app_world.h"
#include "apps/ui_gestures.h"
#include "engine/core/scene.h"
#include "engine/services/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "headset/home/background_360_image_controller.h"
#include "headset/lobby/lobby_ui_manager.h"
#include "headset/main/orvo_player_vr_abstract.h"
#include "playback/asset_bundle_manager.h"
#include "playback/experience_loader.h"
#include "playback/questionaire_manager.h"
#include "playback/video_downloader.h"
#include "synchost/controllers/sync_host_client_controller.h"

namespace app_testing {
namespace {

constexpr const char* kDetail = "Menu/Main/Videos/Detail";
constexpr const char* kYesNo = "Popups/Container/YesNo(Clone)";

class HeadsetWiring : public HeadsetAppWorld {
 protected:
  // Empty when nothing plays, but also when the scene has no player or the video has no title.
  std::string Playing() {
    auto* main = engine::FindInScene<OrvoVRPlayer::Main::OrvoPlayerVRAbstract>(
        engine::SceneManager::GetActiveScene(), true);
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // returns.
    const auto& video = main ? main->CurrentPlaying() : nullptr;
    return video ? video->title.value_or("") : "";
  }
  // The menu as the popup service leaves it: dimmed and out of the ray's reach, or back.
  void ExpectMenuDimmed(bool dimmed) {
    // Dimming and reach are separate: alpha changes just the look, and it is the disabled
    // raycaster that keeps the ray from pressing what lies behind the popup. Both have to come
    // back when it closes.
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
  // An ASSERT inside OpenVideo returns from OpenVideo alone; without this the test would go on
  // with no video open.
  if (HasFatalFailure()) return;
  Point(std::string(kDetail) + "/Download");
  auto* downloads = VideoDownloader::Instance();
  ASSERT_TRUE(harness.RunUntil([&] { return downloads->IsVideoDownloaded("v-reef", true); }, 30));
  // The button may appear some frames after the file is stored, so it gets its own wait.
  ASSERT_TRUE(harness.RunUntil([&] { return Active(std::string(kDetail) + "/Delete"); }));

  struct Answer {
    const char* button;
    bool stored;
  };
  // No comes first, as it must leave the file in place for the second round; after Yes there is
  // nothing left to ask about.
  for (const Answer answer : {Answer{"No", true}, Answer{"Yes", false}}) {
    SCOPED_TRACE(answer.button);
    Point(std::string(kDetail) + "/Delete");
    ASSERT_TRUE(Active(kYesNo)) << ui.ScreenText();
    EXPECT_TRUE(Shows("Delete Video"));
    EXPECT_TRUE(Shows("Are you sure you want to delete the video?"));
    ExpectMenuDimmed(true);
    Point(std::string(kYesNo) + "/" + answer.button);
    // Null means the popup is gone from the scene, not merely hidden.
    EXPECT_EQ(ui.Find(kYesNo), nullptr) << "the popup closes";
    ExpectMenuDimmed(false);
    EXPECT_EQ(downloads->IsVideoDownloaded("v-reef", true), answer.stored);
  }
  EXPECT_FALSE(Active(std::string(kDetail) + "/Delete"));
  // With the stored copy deleted, the play button offers streaming again.
  EXPECT_EQ(Text(std::string(kDetail) + "/Play/Text"), "Stream");
}

TEST_F(HeadsetWiring, OfflinePlayShowsTheNoInternetPopupAndTheInternetPanel) {
  // Not the reef, whose Play would bring up its questionnaire question first. The video is opened
  // while still online, since the menu needs the catalogue from the backend.
  OpenVideo("Ocean", "Kelp forest");
  if (HasFatalFailure()) return;
  GoOffline();
  if (HasFatalFailure()) return;
  // Losing the connection alone does not raise the panel; it takes the press on Play below.
  EXPECT_FALSE(Active("OnTop/InternetNeeded"));
  Point(std::string(kDetail) + "/Play");
  EXPECT_TRUE(Shows("No internet")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Please connect to the internet to continue"));
  EXPECT_TRUE(Active("OnTop/InternetNeeded")) << "the panel over everything";
  // Both warnings stand in place of the video, which must not have started behind them.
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
  // Checked without a wait: the frames run by the press are enough for the video to start.
  EXPECT_EQ(Playing(), "Coral reef dive");
  // Declining leaves no answer behind to be sent.
  EXPECT_TRUE(manager->filesQueue.empty());

  // Answered, once the short video has ended: the questions show, two answers are queued, then it plays.
  ASSERT_TRUE(harness.RunUntil([&] { return Playing().empty() && Active(std::string(kDetail) + "/Play"); }, 30))
      << ui.ScreenText();
  // The earlier No is not remembered: playing the same video again asks again.
  Point(std::string(kDetail) + "/Play");
  Point(std::string(kYesNo) + "/Yes");
  ASSERT_TRUE(Shows("Before the dive")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Have you snorkelled before?"));
  EXPECT_TRUE(Shows("How do you feel about deep water?"));
  EXPECT_EQ(Playing(), "");
  // Answered in reverse on purpose for the check below: "Calm" belongs to the second question, yet
  // the queue holds "Yes" at 0 and "Calm" at 1, the order of the questions and not of the presses.
  PointText("Calm");
  PointText("Yes");
  Point("Popups/Container/Questionaire(Clone)/Send");
  EXPECT_FALSE(Shows("Before the dive"));
  EXPECT_EQ(Playing(), "Coral reef dive");
  // Looked at right after sending, before the wait below gives the poster time to empty the queue.
  ASSERT_EQ(manager->filesQueue.size(), 2u);
  EXPECT_EQ(manager->filesQueue[0]->Answer, std::optional<std::string>("Yes"));
  EXPECT_EQ(manager->filesQueue[1]->Answer, std::optional<std::string>("Calm"));
  // The lobby was skipped without a login, so the answers carry the guest's name in place of an
  // address.
  EXPECT_EQ(manager->filesQueue[0]->UserEmail, std::optional<std::string>("Guest"));

  // The poster sends both to the web app of the backend the app was pointed at; they leave the queue.
  ASSERT_TRUE(harness.RunUntil([&] { return server_->WebAppRows().size() == 2; }, 30));
  // A set, so the order in which the two rows arrive does not matter; that there are two was
  // checked by the wait above.
  std::set<std::string> answers;
  for (const auto& entry : server_->WebAppRows()) answers.insert(entry["row"].value("Answer", ""));
  EXPECT_EQ(answers, (std::set<std::string>{"Yes", "Calm"}));
  // The server has the rows before the app has handled the replies, so the queue may empty a
  // little later.
  EXPECT_TRUE(harness.RunUntil([&] { return manager->filesQueue.empty(); }, 30));
}

TEST_F(HeadsetWiring, TheLobbysForgottenPasswordAsksForTheAddressAndSendsTheMail) {
  Point("Lobby/WelcomeUser/Login");
  // Pointing at the field gives it the focus, without which the typed text would have nowhere to
  // go.
  Point("Lobby/LoginRegister/Email");
  orvovr::app::TypeText("demo@orvovr.local");
  ui.Frame(2);
  Point("Lobby/LoginRegister/Forgot");
  const std::string popup = "Popups/Container/Input(Clone)";
  ASSERT_TRUE(Active(popup)) << ui.ScreenText();
  EXPECT_TRUE(Shows("Forgot Password"));
  EXPECT_EQ(Text(popup + "/Box/Text"), "demo@orvovr.local") << "the address typed in the lobby";
  EXPECT_FLOAT_EQ(ui.Find<engine::CanvasGroup>("Lobby")->alpha, 0.3f) << "the lobby dims behind it";
  Point(popup + "/Reset");
  // The confirmation depends on the backend's reply, so it is awaited, unlike the popup that
  // opened on the press.
  ASSERT_TRUE(harness.RunUntil([&] { return Shows("Email reset sent to"); })) << ui.ScreenText();
  EXPECT_EQ(ui.Find(popup), nullptr);
  // Kept in a variable so that begin and end below belong to the same list.
  const auto requests = server_->Requests();
  // The message on screen alone would not show that the right address was sent, so the recorded
  // request is searched for it.
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const localbackend::RequestRecord& r) {
    return r.path.ends_with("getOobConfirmationCode") && r.body.find("demo@orvovr.local") != std::string::npos;
  }));
  Point("Popups/Container/Standard(Clone)/Ok");
  EXPECT_FALSE(Shows("Email reset sent to"));
  EXPECT_FLOAT_EQ(ui.Find<engine::CanvasGroup>("Lobby")->alpha, 1.0f);
}

TEST_F(HeadsetWiring, AnExperiencesBundleDownloadsWithProgressIsDeletedAndThenOpens) {
  Point("Lobby/WelcomeUser/Skip");
  Point("Menu/Main/Tabs/Experiences");
  ASSERT_TRUE(harness.RunUntil([&] { return Shows("Reef survey scenario"); })) << ui.ScreenText();
  PointText("Reef survey scenario");
  const std::string play = "Menu/Main/Experiences/Play";
  ASSERT_EQ(Text(play + "/Text"), "Download") << ui.ScreenText();
  auto* bundles = AssetBundleManager::Instance();
  ASSERT_NE(bundles, nullptr);
  std::vector<float> reports;
  std::string url;
  // The listener writes into this test's locals. Besides the progress it keeps the bundle's
  // address, which is the key of the preference read below.
  bundles->progressCallback.AddListener([&](std::string u, float value) {
    url = u;
    reports.push_back(value);
  });

  Point(play);
  // The last report being 1 marks the end of the download.
  ASSERT_TRUE(harness.RunUntil([&] { return !reports.empty() && reports.back() == 1; }, 30)) << harness.Log().Joined();
  EXPECT_EQ(std::count(reports.begin(), reports.end(), 2.0f), 0);
  ui.Frame(2);
  EXPECT_EQ(Text(play + "/Text"), "Play");
  // The fallback is the opposite of the expected value: 0 where 1 is expected, and 1 after the
  // delete where 0 is expected. A missing entry therefore fails either check instead of passing by
  // chance.
  EXPECT_EQ(engine::Preferences::GetInt(url, 0), 1);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("ReefSurvey"), nullptr) << "the first press only downloads";

  Point("Menu/Main/Experiences/Delete");
  EXPECT_EQ(engine::Preferences::GetInt(url, 1), 0);
  EXPECT_EQ(Text(play + "/Text"), "Download");

  // The first download left a final 1 in the list, which would end the next wait before the second
  // download had begun.
  reports.clear();
  Point(play);
  ASSERT_TRUE(harness.RunUntil([&] { return !reports.empty() && reports.back() == 1; }, 30));
  ui.Frame(2);
  // The same button as before, now reading "Play" because the bundle is stored, so this press
  // opens the scene.
  Point(play);
  // Being loaded is not enough: the survey must also have become the active scene, which is
  // compared by address.
  ASSERT_TRUE(harness.RunUntil([] {
    engine::Scene* survey = engine::SceneManager::GetSceneByName("ReefSurvey");
    return survey && &engine::SceneManager::GetActiveScene() == survey;
  }, 30)) << harness.Log().Joined();
  EXPECT_FALSE(Active("Menu")) << "the main scene's objects go off";
  EXPECT_NE(ui.Find("Survey/Reef"), nullptr);
}

TEST_F(HeadsetWiring, AWebToursPlayAsksBeforeLeavingTheApp) {
  Point("Lobby/WelcomeUser/Skip");
  Point("Menu/Main/Tabs/Experiences");
  ASSERT_TRUE(harness.RunUntil([&] { return Shows("Virtual museum tour"); })) << ui.ScreenText();
  PointText("Virtual museum tour");
  Point("Menu/Main/Experiences/Play");
  // The question comes up on the press itself, before anything outside the app is opened.
  ASSERT_TRUE(Shows("You are about to leave the app")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Would you like to continue ?"));
  Point(std::string(kYesNo) + "/No");
  EXPECT_FALSE(Shows("You are about to leave the app"));
  // The accept flag must stay false after No, as it is what records a consent to leave.
  EXPECT_FALSE(ExperienceLoader::Instance()->leaveappaccept);
}

TEST_F(HeadsetWiring, JoiningASyncRoomClosesTheLobbyAndShowsTheWaitingSign) {
  using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
  // The starting state is checked first, so the changes below can be put down to the announcement.
  ASSERT_TRUE(Active("Lobby/WelcomeUser"));
  EXPECT_FALSE(Active("SyncWaiting/Sign"));
  int closed = 0;
  // Added before the event is raised, since a listener added later would miss it.
  ui.Find<KestrionCommons::Lobby::LobbyUIManager>("LobbyManager")->LobbyClosed.AddListener([&] { ++closed; });
  // What the sync client announces once it has joined a host's room.
  SyncHostClientController::OnEnteredRoom.Invoke();
  ui.Frame(2);
  // A count and not a flag, so that a lobby closing twice is noticed too.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Active("Lobby")) << ui.ScreenText();
  // Skipping the lobby by hand opens the menu; joining a room must not.
  EXPECT_FALSE(Active("Menu/Main")) << "a synced headset waits for its host";
  EXPECT_TRUE(Active("SyncWaiting/Sign"));
  EXPECT_TRUE(Shows("Waiting for the host"));
  // The host's play order ends the waiting, so the sign has to go.
  SyncHostClientController::OnPlayRecieved.Invoke("v-kelp", 0);
  ui.Frame(2);
  EXPECT_FALSE(Active("SyncWaiting/Sign"));
}

TEST_F(HeadsetWiring, A360PictureFillsTheHomeSphereUntilAButtonIsPressed) {
  using KestrionCommons::_360VideoPlayer::Video::UI::Background360ImageController;
  auto* home = ui.Find<Background360ImageController>("HomeBackground");
  ASSERT_NE(home, nullptr);
  // Taken before any picture is chosen, as the later checks compare against it.
  const auto placeholder = home->BackgroundTexture();
  Point("Lobby/WelcomeUser/Skip");
  Point("Menu/Main/Tabs/Backgrounds");
  ASSERT_TRUE(harness.RunUntil([&] { return Shows("Ocean"); })) << ui.ScreenText();
  PointText("Ocean");
  ASSERT_TRUE(harness.RunUntil([&] { return Shows("Harbour panorama"); })) << ui.ScreenText();
  Point("Menu/Main/Images/Play");
  // The picture has to be fetched first, so the change of texture is awaited and not expected at
  // once.
  ASSERT_TRUE(harness.RunUntil([&] { return home->BackgroundTexture() != placeholder; }, 30)) << harness.Log().Joined();
  EXPECT_FALSE(Active("Menu/Main")) << "the menu hides while the picture is shown";
  // Pressed with the ray released, so it acts as a button press and not as a click on something in
  // view.
  PressButton(engine::XRButton::Primary);
  EXPECT_TRUE(Active("Menu/Main"));
  // Showing a picture is a preview: leaving it brings back the earlier texture.
  EXPECT_EQ(home->BackgroundTexture(), placeholder) << "no background was chosen";
}

TEST_F(HeadsetWiring, TheTutorialStepsThroughItsPages) {
  // The tutorial stands beside the lobby from the start, so no Skip is needed.
  ASSERT_TRUE(Active("Tutorial"));
  EXPECT_EQ(Text("Tutorial/Title"), "Point and select");
  // Each row is the page reached after one press, starting from page 1: the presses lead to 2/3,
  // 3/3 and back to 1/3. The last is made on the button while it reads "Start Over", which shows
  // that it wraps around to the first page instead of stopping.
  for (const auto& [title, progress, button] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"Scroll", "2/3", "Next"},
                                                                      {"Back to the menu", "3/3", "Start Over"},
                                                                      {"Point and select", "1/3", "Next"}}) {
    // The same object on each page; its label changes but its path does not.
    Point("Tutorial/Next");
    EXPECT_EQ(Text("Tutorial/Title"), title);
    EXPECT_EQ(Text("Tutorial/Progress"), progress);
    EXPECT_EQ(Text("Tutorial/Next/Text"), button);
  }
}

}  // namespace
}  // namespace app_testing
