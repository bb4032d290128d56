/*
 * Drives the headset's menu with the pointer and checks the outcome on screen, in the database and
 * in the user's records. The detail tests register a user, wait for the menu, open the Featured
 * category and then tap the detail's controls, while a listener from set-up collects the video
 * changes in a list. The last test loads the main scene in place of the world's own rig and goes
 * from the lobby to the menu.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/xr/xr_settings.h"
#include "headset/detail/ui_video_detail.h"
#include "headset/headset_types.h"
#include "headset/main/orvo_player_vr_main.h"
#include "headset/testing/headset_world.h"
#include "playback/video_controller_ui.h"

namespace {

using OrvoVRPlayer::Main::OrvoPlayerVRAbstract;
using OrvoVRPlayer::UI::MagicToggle;

constexpr const char* kDetail = "Menu/Main/Videos/Detail";
constexpr const char* kVideos = "flamelink/environments/production/content/videos360/en-US/";

class DetailTest : public headset_testing::HeadsetWorld {
 protected:
  void SetUp() override {
    HeadsetWorld::SetUp();
    if (HasFatalFailure()) return;
    LoadLobbyAndMenu();
    OrvoPlayerVRAbstract::VideoChangedState.AddListener(*ui.Find("HeadsetMain"), [this](std::shared_ptr<OrvoPlayerVRAbstract::Video> v) {
      // A change to no video is written as "nothing", which tells a stop from a start in the list.
      changes.push_back(v ? v->title.value_or("") : "nothing");
    });
  }

  // Opens the video category titled `title` from the category gallery.
  void OpenCategory(const std::string& title) {
    auto* grid = ui.Find("Menu/Main/Categories/Grid");
    ASSERT_NE(grid, nullptr);
    for (auto* tile : grid->transform().children()) {
      auto* label = ui.Find<engine::StyledText>("Menu/Main/Categories/Grid/" + tile->name() + "/title");
      // A tile marked for destruction can still be among the children with its old label; passing
      // over it sends the tap to a live one.
      if (label && label->text() == title && !engine::IsMarkedForDestroy(*tile)) {
        Point("Menu/Main/Categories/Grid/" + tile->name());
        return;
      }
    }
    FAIL() << "no category " << title << "\n" << ui.ScreenText();
  }
  // A label that is not found reads as empty text, so a wrong path fails the comparison and no
  // null is followed.
  std::string Text(const std::string& path) {
    auto* t = ui.Find<engine::StyledText>(path);
    return t ? t->text() : "";
  }

  std::vector<std::string> changes;
};

TEST_F(DetailTest, PlayingFromTheDetailCountsTheViewAndRecordsTheActivityOnQuit) {
  users->FirebaseRegister("viewer@example.com", "viewer-pass", "", "", "", "", false);
  // Registering completes over later frames. The menu is waited for as well as the user, because
  // the taps below need it active.
  ASSERT_TRUE(harness.RunUntil([this] { return users->GetUser() != nullptr && Active("Menu/Main"); }));
  ui.Frame(3);
  OpenCategory("Featured");
  ASSERT_TRUE(Active(kDetail)) << ui.ScreenText();
  EXPECT_EQ(Text(std::string(kDetail) + "/VideoTitle"), "Cows");
  EXPECT_EQ(Text(std::string(kDetail) + "/Views"), "5 Views");
  EXPECT_EQ(Text(std::string(kDetail) + "/Play/Text"), "Stream") << "nothing is stored";
  // The flag starts as false and each switch's Start toggles it, so one switch leaves it true,
  // while a second would turn it back.
  EXPECT_TRUE(MagicToggle::IsOn) << "the one switch chose HD at start";
  ASSERT_TRUE(Active(std::string(kDetail) + "/Quality")) << "HD and SD are different files";
  auto* knob = ui.Find<engine::RectTransform>(std::string(kDetail) + "/Quality/Knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->localPosition().x, 20) << "the knob stands on the HD side";
  auto* hd = ui.Find<engine::RectTransform>(std::string(kDetail) + "/Quality/HD");
  auto* sd = ui.Find<engine::RectTransform>(std::string(kDetail) + "/Quality/SD");
  ASSERT_TRUE(hd != nullptr && sd != nullptr) << "each side of the switch is named";
  // A product above zero means equal signs: with the knob at 20 the HD label must lie at a
  // positive x, and with the knob at -20 the SD label at a negative one.
  EXPECT_GT(hd->localPosition().x * knob->localPosition().x, 0) << "the knob stands towards the label HD";
  EXPECT_TRUE(Text(std::string(kDetail) + "/Download/Text").starts_with("Download "));
  Point(std::string(kDetail) + "/Quality");
  EXPECT_FALSE(MagicToggle::IsOn);
  EXPECT_EQ(knob->localPosition().x, -20) << "the knob moved to the SD side";
  EXPECT_GT(sd->localPosition().x * knob->localPosition().x, 0) << "the knob stands towards the label SD";

  Point(std::string(kDetail) + "/Play");
  // The change is read right after the tap, while the view count has to be waited for below.
  EXPECT_EQ(changes, (std::vector<std::string>{"Cows"}));
  EXPECT_FALSE(Active("Menu/Main")) << "the menu hides while a video plays";
  ASSERT_TRUE(harness.RunUntil([this] { return Text(std::string(kDetail) + "/Views") == "6 Views"; }));
  // The label alone could be a local count; reading the database shows that the 6 was stored.
  EXPECT_EQ(backend.server().ReadDatabase(std::string(kVideos) + "v1/views"), nlohmann::json(6));

  // Going home ends the video, which reports a change to nothing and has the activity saved.
  VideoControllerUI::OnGoToHome.Invoke();
  EXPECT_EQ(changes, (std::vector<std::string>{"Cows", "nothing"}));
  EXPECT_TRUE(Active("Menu/Main")) << "the menu is back after the video";
  // The log is asked for only once the save is reported, or the answer could come without the new
  // entry.
  ASSERT_TRUE(harness.RunUntil([this] { return harness.Log().Contains("Video activity saved successfully : "); }));
  users->GetUserActivityLog();
  ASSERT_TRUE(harness.RunUntil([this] {
    // The entries arrive some frames after the request, so the map is searched afresh on each try,
    // and null entries are skipped.
    for (const auto& [key, activity] : users->userActivities) {
      if (activity && activity->activity == "Played Video: Cows") return true;
    }
    return false;
  }));
}

// The same button adds and then removes v1. The removal count is read after both taps, so 1 means
// that the pair raised a single event.
TEST_F(DetailTest, TheHeartAddsAndRemovesTheFavourite) {
  users->FirebaseRegister("heart@example.com", "heart-pass", "", "", "", "", false);
  ASSERT_TRUE(harness.RunUntil([this] { return users->GetUser() != nullptr && Active("Menu/Main"); }));
  ui.Frame(3);
  OpenCategory("Featured");
  auto* detail = ui.Find<OrvoVRPlayer::UI::UIVideoDetail>("MenuPages/VideoDetail");
  int removed = 0;
  detail->VideoFavRemoved.AddListener([&](OrvoVRPlayer::UI::VideoPtr) { ++removed; });
  Point(std::string(kDetail) + "/Favourite");
  EXPECT_TRUE(users->IsVideoInFavourites("v1"));
  Point(std::string(kDetail) + "/Favourite");
  EXPECT_FALSE(users->IsVideoInFavourites("v1"));
  EXPECT_EQ(removed, 1);
}

}  // namespace

namespace {

// Adds nothing to the world, and unlike DetailTest loads no lobby or menu beforehand, since the
// main scene brings them.
class MainSceneTest : public headset_testing::HeadsetWorld {};

TEST_F(MainSceneTest, TheMainSceneOpensOnTheLobbyAndItsSkipOpensTheMenu) {
  // The world already holds a rig; the main scene brings its own, so the test's goes.
  engine::DestroyImmediate(*ui.Find("Rig"));
  // Immediate destruction takes the old objects away before the new scene loads, so lookups by
  // name cannot find them.
  engine::DestroyImmediate(*ui.Find("Events"));
  LoadHeadsetScene(OrvoVRPlayer::kHeadsetMainScene);
  EXPECT_TRUE(Active("Lobby/WelcomeUser"));
  EXPECT_FALSE(Active("Menu/Main"));
  Point("Lobby/WelcomeUser/Skip");
  EXPECT_TRUE(Active("Menu/Main/Categories"));
  EXPECT_EQ(engine::XRSettings::eyeTextureResolutionScale(), 2.0f);
}

}  // namespace
