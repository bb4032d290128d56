// The scenario detail page on the local backend's catalogue, with the scenario's content bundle
// published to its storage: download, start, delete, a failed download, and the gallery per visit.
#include <gtest/gtest.h>

#include <httplib.h>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/scene.h"
#include "engine/services/preferences.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/scenario/scenario_detail_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"
#include "playback/asset_bundle_manager.h"
#include "playback/bundle_test_support.h"

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

const std::string kDetail = kPages + "/ScenarioDetail";
const std::string kFrames = kDetail + "/Gallery/Viewport/Content";
const std::string kScenarioTiles = kPages + "/Scenarios/List/Scroll/Viewport/Content";
const std::string kBucket = "orvovr-demo.appspot.com";
// Title of the catalogue tile that OpenScenario taps by default; its experience names the scene
// "ReefSurvey", which AddBundle's record has to match.
constexpr const char* kScenario = "Reef survey scenario";

// The demo scenario's scene "ReefSurvey" as a bundle record; `publish` also stores the bundle itself.
class ScenarioPage : public PhoneWorld {
 protected:
  // Writes to the local server, and the tests call it before StartAsGuest so that the app finds
  // the record when it loads the catalogue. With publish false the record still names a file, but
  // storage has none to serve, which makes the download fail.
  void AddBundle(bool publish) {
    if (publish) {
      const auto admin = server_->CreateAdministrator("curator@orvovr.local", "curator-pass-1");
      ASSERT_FALSE(admin.id_token.empty());
      httplib::Client client("127.0.0.1", server_->Port());
      // The object name is a query value, so its slashes are written as %2F. The path has to end
      // in the same file name as the media record written below.
      const auto reply = client.Post("/v0/b/" + kBucket + "/o?name=flamelink%2Fmedia%2Freef_survey.bundle",
                                     httplib::Headers{{"Authorization", "Firebase " + admin.id_token}},
                                     bundle_testing::BundleText("Scenarios/ReefSurvey.scene.json", "Survey"),
                                     "application/octet-stream");
      ASSERT_TRUE(reply);
      ASSERT_EQ(reply->status, 200) << reply->body;
    }
    server_->WriteDatabase("flamelink/media/files/m-survey-bundle",
                           {{"id", "m-survey-bundle"}, {"file", "reef_survey.bundle"}, {"type", "files"}});
    // In place of the demo's own record of the scene, so that one record names it.
    server_->WriteDatabase("flamelink/environments/production/content/mesh3D/en-US/b-reef-survey",
                           {{"id", "b-reef-survey"}, {"title", "ReefSurvey"}, {"assetBundleAndroid", {"m-survey-bundle"}}});
  }
  // Goes through the bottom bar and the tile as a user would. An ASSERT here only leaves this
  // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void OpenScenario(const std::string& title = kScenario) {
    TapAndSettle(kBottomBar + "/Scenarios", 3);
    const std::string tile = TileWithTitle(kScenarioTiles, title);
    ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
    TapAndSettle(tile, 3);
    ASSERT_TRUE(driver_->Find(kDetail)->activeSelf()) << driver_->ScreenText();
  }
  std::string Label() { return driver_->Find<engine::TextGraphic>(kDetail + "/Play/Label")->text(); }
  // Takes parents into account: a control under a hidden page counts as not shown, whatever its
  // own flag says.
  bool Shown(const std::string& path) { return driver_->Find(path)->activeInHierarchy(); }
  int Frames() {
    int n = 0;
    // Destroyed frames can still hang in the container until the engine removes them, so those
    // already marked are left out of the count.
    for (auto* child : driver_->Find(kFrames)->transform().children()) n += !engine::IsMarkedForDestroy(*child);
    return n;
  }
  // The URL is both the preference key and the id in progress reports. It comes from the loaded
  // catalogue, so call this only after the app has started; it is empty if the record is not
  // there.
  std::string BundleUrl() {
    for (const auto& mesh : FirebaseDatabaseOrvovr::Instance()->Mesh3D()) {
      if (mesh->title == "ReefSurvey") return mesh->Url().value_or("");
    }
    return {};
  }
  bool Downloaded() { return engine::Preferences::GetInt(BundleUrl(), 0) == 1; }
  // The bundle manager waits some seconds behind the loader before the scene opens.
  bool OpensScene(const char* name) {
    // Up to 40 rounds of 0.5 s give the scene 20 simulated seconds. Answering requests before each
    // step lets waits on the server and waits on time both move on.
    for (int i = 0; i < 40; ++i) {
      harness_->RunUntilRequestsAnswered();
      harness_->AdvanceTime(0.5);
      // Being loaded is not enough; the scene must also have become the active one.
      if (engine::Scene* scene = engine::SceneManager::GetSceneByName(name); scene && &engine::SceneManager::GetActiveScene() == scene) {
        return true;
      }
    }
    return false;
  }
  // Counts log lines whose whole text equals the given line, so a longer line that merely contains
  // it does not count.
  int Count(const std::string& line) {
    int n = 0;
    for (const auto& l : harness_->Log().Lines()) n += l.text == line;
    return n;
  }
};

// Covers the two meanings of the one button: the first tap fetches the bundle, the second opens
// its scene.
TEST_F(ScenarioPage, DownloadsTheBundleThenStartsItsScene) {
  AddBundle(true);
  StartAsGuest();
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(kDetail + "/Title")->text(), kScenario);
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(kDetail + "/Description")->text(), "A scenario scene with quests.");
  EXPECT_EQ(Label(), ScenarioDetailUI::kDownload);
  EXPECT_FALSE(Shown(kDetail + "/Delete"));
  // One picture: no previous and next buttons.
  EXPECT_EQ(Frames(), 1);
  EXPECT_TRUE(Shown(kDetail + "/Gallery"));
  EXPECT_FALSE(Shown(kDetail + "/Gallery/Next"));
  // The frame exists at once but its sprite arrives with a later reply, so the test waits for it,
  // up to the limit of 30.
  ASSERT_TRUE(harness_->RunUntil([&] {
    auto* picture = driver_->Find<engine::Image>(kFrames + "/" + driver_->Find(kFrames)->transform().children().front()->name() + "/Picture");
    return picture != nullptr && picture->sprite != nullptr;
  }, 30));

  TapAndSettle(kDetail + "/Play");
  // Time is moved on by 0.1 in each poll, since the download needs both answered requests and
  // passing time before the label changes.
  ASSERT_TRUE(harness_->RunUntil([&] { harness_->AdvanceTime(0.1); return Label() == ScenarioDetailUI::kPlay; }, 30))
      << harness_->Log().Joined();
  EXPECT_TRUE(Downloaded());
  EXPECT_TRUE(Shown(kDetail + "/Delete"));
  EXPECT_FALSE(Shown(kDetail + "/Busy"));
  EXPECT_EQ(engine::SceneManager::GetSceneByName("ReefSurvey"), nullptr);  // the first tap only downloads

  TapAndSettle(kDetail + "/Play");
  ASSERT_TRUE(OpensScene("ReefSurvey")) << harness_->Log().Joined();
  EXPECT_NE(driver_->Find("Survey"), nullptr);
}

TEST_F(ScenarioPage, DeletingGoesBackToDownloadAndLeavingEmptiesTheGallery) {
  AddBundle(true);
  StartAsGuest();
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  TapAndSettle(kDetail + "/Play");
  // Waits for the stored flag as well as the label, so that the deletion below starts from a
  // finished download.
  ASSERT_TRUE(harness_->RunUntil([&] { harness_->AdvanceTime(0.1); return Downloaded() && Label() == ScenarioDetailUI::kPlay; }, 30));

  TapAndSettle(kDetail + "/Delete");
  // Label, button and preference change within the tap itself; the removal of the files runs as a
  // routine and is awaited through its log line below.
  EXPECT_EQ(Label(), ScenarioDetailUI::kDownload);
  EXPECT_FALSE(Shown(kDetail + "/Delete"));
  EXPECT_FALSE(engine::Preferences::HasKey(BundleUrl()));
  EXPECT_EQ(Frames(), 1);
  ASSERT_TRUE(harness_->RunUntil([&] { return harness_->Log().Contains("On delete assets"); }, 30));

  TapAndSettle(kBottomBar + "/Videos", 3);
  EXPECT_EQ(Frames(), 0);
  // Looks at the gallery's own flag. Shown would also be false merely because a parent is hidden,
  // and would not prove that ClearGallery ran.
  EXPECT_FALSE(driver_->Find(kDetail + "/Gallery")->activeSelf());
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  // One frame again, not two: the earlier visit's frame was cleared on leaving.
  EXPECT_EQ(Frames(), 1);
}

TEST_F(ScenarioPage, AFailedDownloadEndsTheBusyStateWithAMessageOnce) {
  AddBundle(false);  // the record names a bundle storage does not hold
  StartAsGuest();
  // Visits add no further listeners: the failure is handled once however often the page opened.
  ASSERT_NO_FATAL_FAILURE(OpenScenario("Virtual museum tour"));
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  auto* detail = driver_->Find<ScenarioDetailUI>(kDetail + "/Logic");
  // Puts the page into the busy state by hand, so that the failure has an indicator to take away.
  // The id must be this scenario's URL or the report is ignored.
  detail->UpdateProgressBar(BundleUrl(), 0.5f);  // as the bundle manager reports a running download
  EXPECT_TRUE(Shown(kDetail + "/Busy"));

  TapAndSettle(kDetail + "/Play");
  ASSERT_TRUE(harness_->RunUntil([&] { return harness_->Log().Contains("Value note: error"); }, 30)) << harness_->Log().Joined();
  // Two more steps give a repeated report the chance to arrive before the lines are counted.
  harness_->Step(2);
  // The page was opened three times; a listener added on each opening would have logged this line
  // three times.
  EXPECT_EQ(Count("Value note: error"), 1);
  EXPECT_FALSE(Shown(kDetail + "/Busy"));
  EXPECT_TRUE(Shown(kDetail + "/Message"));
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(kDetail + "/Message")->text(), ScenarioDetailUI::kDownloadFailed);
  // A failure leaves the label alone, so the user can tap Download again.
  EXPECT_EQ(Label(), ScenarioDetailUI::kDownload);
  EXPECT_FALSE(Downloaded());
}

TEST_F(ScenarioPage, ReportsOfAnotherBundleLeaveThePageAsItIs) {
  AddBundle(true);
  StartAsGuest();
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  auto* bundles = AssetBundleManager::Instance();
  ASSERT_NE(bundles, nullptr);
  // One value for each branch of UpdateProgressBar: running, done and failed. If the foreign id
  // were accepted, 1 would show Delete and set the label to Play, and 2 would show the message.
  const struct {
    float value;
  } reports[] = {{0.5f}, {1}, {2}};
  for (const auto& r : reports) bundles->progressCallback.Invoke("http://elsewhere/other.bundle", r.value);
  EXPECT_FALSE(Shown(kDetail + "/Busy"));
  EXPECT_FALSE(Shown(kDetail + "/Message"));
  EXPECT_FALSE(Shown(kDetail + "/Delete"));
  EXPECT_EQ(Label(), ScenarioDetailUI::kDownload);
}

TEST_F(ScenarioPage, TheGalleryOffersItsButtonsOnlyForMoreThanOnePicture) {
  StartAsGuest();
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  auto* detail = driver_->Find<ScenarioDetailUI>(kDetail + "/Logic");
  auto* snap = driver_->Find<HorizontalScrollSnap>(kDetail + "/Gallery");
  // One picture and three pictures, on either side of the "more than one" rule for the buttons.
  const struct {
    std::vector<std::string> pictures;
    bool buttons;
  } cases[] = {{{"m-pano-thumb"}, false}, {{"m-pano-thumb", "m-reef-thumb", "m-forest-thumb"}, true}};
  for (const auto& c : cases) {
    // A copy, so that changing the pictures does not alter the experience the page and the
    // catalogue share.
    auto scenario = std::make_shared<Experience>(*detail->selected);
    scenario->thumbnail = c.pictures;
    TapAndSettle(kBottomBar + "/Videos", 3);  // leaving empties the gallery
    // Hands the changed scenario to the hub directly, as the catalogue has no tile for it.
    VideoPlayerUIManager::Instance()->OnScenarioSelected(scenario);
    driver_->Frame(2);
    EXPECT_EQ(Frames(), static_cast<int>(c.pictures.size()));
    EXPECT_EQ(Shown(kDetail + "/Gallery/Next"), c.buttons);
    EXPECT_EQ(Shown(kDetail + "/Gallery/Previous"), c.buttons);
  }
  // With three pictures the pages run from 0 to 2. Three taps on Next go 1, 2 and then stay at 2;
  // one tap on Previous gives 1.
  TapAndSettle(kDetail + "/Gallery/Next");
  TapAndSettle(kDetail + "/Gallery/Next");
  TapAndSettle(kDetail + "/Gallery/Next");
  EXPECT_EQ(snap->CurrentPage(), 2);
  TapAndSettle(kDetail + "/Gallery/Previous");
  EXPECT_EQ(snap->CurrentPage(), 1);
}

// Compares a web tour, which finds no bundle record and keeps the Play label, with a scenario that
// is marked as not for this app.
TEST_F(ScenarioPage, TheActionFollowsTheKindOfExperience) {
  AddBundle(true);
  StartAsGuest();
  ASSERT_NO_FATAL_FAILURE(OpenScenario("Virtual museum tour"));
  EXPECT_EQ(Label(), ScenarioDetailUI::kPlay);  // a web tour has no bundle
  EXPECT_FALSE(Shown(kDetail + "/Delete"));

  // Not for this app, even when its bundle is stored: shown, but the button does nothing.
  ASSERT_NO_FATAL_FAILURE(OpenScenario());
  // Marks the bundle as stored without a download. SetScenario below reads the flag again, which
  // is why Delete appears next to the desktop label.
  engine::Preferences::SetInt(BundleUrl(), 1);
  auto* detail = driver_->Find<ScenarioDetailUI>(kDetail + "/Logic");
  auto desktopOnly = std::make_shared<Experience>(*detail->selected);
  desktopOnly->AppCompatible = false;
  detail->SetScenario(desktopOnly);
  driver_->Frame();
  EXPECT_EQ(Label(), ScenarioDetailUI::kDesktopOnly);
  EXPECT_TRUE(Shown(kDetail + "/Delete"));
  EXPECT_FALSE(driver_->Find<engine::Button>(kDetail + "/Play")->interactable());
  int started = 0;
  // OnPlayVR raises this event before anything else, so a count of 0 shows that the tap never
  // reached the handler.
  ScenarioDetailUI::OnPlayScenarioVR.AddListener(*detail, [&](const std::shared_ptr<Experience>&) { ++started; });
  TapAndSettle(kDetail + "/Play");
  EXPECT_EQ(started, 0);
}

}  // namespace
