// The experiences gallery driven with the controller ray on the local backend: the chosen experience's
// bundle state and delete, its scenario progress, the header it leaves for the experience's scene, and
// Play handed to the experience loader.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/services/preferences.h"
#include "engine/ui/graphic.h"
#include "headset/menu/experience_gallery.h"
#include "headset/testing/headset_world.h"
#include "playback/asset_bundle_manager.h"
#include "playback/experience_loader.h"
#include "playback/tdo_activity_scenes.h"

namespace {

using OrvoVRPlayer::TDOActivityScenes;
using OrvoVRPlayer::UI::UIExperienceGallery;
namespace Model = KestrionCommons::Firebase::Model;

constexpr const char* kPage = "Menu/Main/Experiences";

// Loads the lobby and menu with a bundle manager in the scene, and leaves opening the experiences
// tab to each test, so that users and records can be prepared first.
class ExperienceGalleryTest : public headset_testing::HeadsetWorld {
 protected:
  void SetUp() override {
    HeadsetWorld::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the setup would carry on in a broken world.
    if (HasFatalFailure()) return;
    bundles = &harness.scene().CreateObject("Bundles").AddComponent<AssetBundleManager>();
    LoadLobbyAndMenu();
    gallery = ui.Find<UIExperienceGallery>("MenuPages/Experiences");
    ASSERT_NE(gallery, nullptr);
  }

  void OpenGallery() {
    Point("Menu/Main/Tabs/Experiences");
    ASSERT_TRUE(Active(kPage)) << ui.ScreenText();
  }
  // A missing label reads as empty text, so a wrong path fails the comparison instead of crashing
  // the test.
  std::string Label(const std::string& path) {
    auto* label = ui.Find<engine::StyledText>(std::string(kPage) + "/" + path);
    return label ? label->text() : "";
  }
  // Finds the address of the fixture's farm bundle. The same address identifies the bundle in
  // progress reports and is the preference key that marks it as stored.
  std::string BundleUrl() {
    for (const auto& mesh : client->Mesh3D()) {
      if (mesh->title == "FarmBundle") return mesh->Url().value_or("");
    }
    return "";
  }
  int LinesWith(const std::string& text) {
    const auto lines = harness.Log().Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
  }

  AssetBundleManager* bundles = nullptr;
  UIExperienceGallery* gallery = nullptr;
};

// First drives the bundle state with progress reports sent by hand, then with the stored
// preference, and finally presses Delete.
TEST_F(ExperienceGalleryTest, TheChosenExperiencesBundleStateFollowsItsDownloadAndItsDelete) {
  Point("Lobby/WelcomeUser/Skip");
  OpenGallery();
  ASSERT_FALSE(BundleUrl().empty());
  EXPECT_EQ(Label("TitleDetail"), "Farm tour");
  EXPECT_EQ(Label("Play/Text"), "Download") << "its bundle is not stored";
  EXPECT_FALSE(Active(std::string(kPage) + "/Delete"));
  EXPECT_EQ(TDOActivityScenes::title, "Farm tour") << "the header the experience's scene shows";
  EXPECT_EQ(TDOActivityScenes::username, "") << "nobody is signed in";

  struct Report {
    float value;
    bool downloading;
    const char* label;
    bool deleteShown;
  };
  // Half way, 0.5, shows the download without Delete. A value of 2 lies outside the range and must
  // leave that display as it was, with an error line in the log. The value 1 comes last because it
  // ends the download and turns the button to Play.
  for (const Report r : {Report{0.5f, true, "Download", false}, Report{2, true, "Download", false},
                         Report{1, false, "Play", true}}) {
    bundles->progressCallback.Invoke(BundleUrl(), r.value);
    EXPECT_EQ(Active(std::string(kPage) + "/Downloading"), r.downloading) << r.value;
    EXPECT_EQ(Label("Play/Text"), r.label) << r.value;
    EXPECT_EQ(Active(std::string(kPage) + "/Delete"), r.deleteShown) << r.value;
  }
  EXPECT_TRUE(harness.Log().Contains("Value note: error"));

  // The reports above were sent by hand and stored nothing, so the bundle is marked as stored here
  // before the tile is chosen again.
  engine::Preferences::SetInt(BundleUrl(), 1);
  const std::string tile = std::string(kPage) + "/Grid/Tile(Clone)";
  // Choosing the same tile repeatedly would add up Delete listeners if earlier ones were kept; the
  // count of log lines after the press would then exceed 1.
  for (int i = 0; i < 3; ++i) Point(tile);
  EXPECT_EQ(Label("Play/Text"), "Play") << "a stored bundle plays";
  ASSERT_TRUE(Active(std::string(kPage) + "/Delete"));
  // Cleared so that the count below covers this one Delete press.
  harness.Log().Clear();
  Point(std::string(kPage) + "/Delete");
  EXPECT_EQ(LinesWith("delete:FarmBundle"), 1) << "chosen three times, deleted once";
  // The default of -1 tells a written 0 apart from a key that is absent.
  EXPECT_EQ(engine::Preferences::GetInt(BundleUrl(), -1), 0);
  EXPECT_EQ(Label("Play/Text"), "Download");
  EXPECT_FALSE(Active(std::string(kPage) + "/Delete"));
}

// Gives the user 3 of 8 quests and a progress of 0.375, which is 3 / 8, so the text and the fill
// can be checked against each other.
TEST_F(ExperienceGalleryTest, ASignedInUserSeesTheScenarioProgressAndLeavesTheirNameForTheScene) {
  users->FirebaseRegister("sam@example.com", "pass-word", "Sam", "", "", "", false);
  ASSERT_TRUE(harness.RunUntil([this] { return users->GetUser() != nullptr && Active("Menu/Main"); }));
  auto record = std::make_shared<Model::Scenarios::ScenarioDatabase>();
  record->Progress = 0.375f;
  record->QuestsCompleted = 3;
  record->TotalQuests = 8;
  auto& user = *users->GetUser();
  user.Scenarios.emplace();
  // The key is the product and the experience's scenario id (the fixture's farm tour names none).
  user.Scenarios->Set(engine::Application::productName() + "_", record);
  // Opened after the record is in place, since the progress is read when an experience is chosen.
  OpenGallery();
  EXPECT_EQ(Label("ProgressText"), "Progress 3/8");
  EXPECT_FLOAT_EQ(ui.Find<engine::Image>(std::string(kPage) + "/Progress/Fill")->fillAmount(), 0.375f);
  EXPECT_EQ(TDOActivityScenes::username, user.UserName.value_or(""));
  EXPECT_FALSE(TDOActivityScenes::username.empty());

  // The record is shared with the user's scenarios, so the change needs no new Set, just another
  // choice of the tile. With a total of 0 the label must drop the numbers instead of reading
  // "3/0".
  record->TotalQuests = 0;
  Point(std::string(kPage) + "/Grid/Tile(Clone)");
  EXPECT_EQ(Label("ProgressText"), "Progress") << "without a quest count only the fill tells";
}

// The same button is pressed twice: the first press downloads the bundle, the second opens its
// scene.
TEST_F(ExperienceGalleryTest, PlayDownloadsTheBundleAndPlayAgainOpensItsScene) {
  // The menu controller hands Play to the loader's instance and does nothing without one, so the
  // loader has to exist before the first press.
  harness.scene().CreateObject("Experiences").AddComponent<ExperienceLoader>();
  Point("Lobby/WelcomeUser/Skip");
  OpenGallery();
  ASSERT_EQ(Label("Play/Text"), "Download");
  Point(std::string(kPage) + "/Play");
  ASSERT_TRUE(harness.RunUntil([this] { return Label("Play/Text") == "Play"; })) << "the bundle's download ended";
  EXPECT_TRUE(Active(std::string(kPage) + "/Delete"));
  // The finished download itself must write the 1 that the first test set by hand.
  EXPECT_EQ(engine::Preferences::GetInt(BundleUrl(), 0), 1);
  Point(std::string(kPage) + "/Play");
  // The bundle manager gives the loader screen five seconds before it opens the scene.
  harness.AdvanceTime(5.5);
  ASSERT_TRUE(harness.RunUntil([] { return engine::SceneManager::GetSceneByName("Farm") != nullptr; }))
      << "the stored bundle's scene opens";
  const auto roots = engine::SceneManager::GetSceneByName("Farm")->GetRootObjects();
  // Stops the test before front() would be called on an empty list.
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots.front()->name(), "Cow");
  EXPECT_EQ(TDOActivityScenes::title, "Farm tour") << "the scene finds the header of the experience it opened from";
}

}  // namespace
