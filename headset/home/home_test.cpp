/*
 * Tests the home scene's background and the render scale around playback, on an engine harness
 * with no scene file. The fixture builds the sphere and its controller by hand, and the tests
 * drive them through the menu's and the player's own entry points. Results are read from the
 * sphere's material, the saved preferences and the XR settings. The last test guards the order of
 * events when a video ends while it is still being started.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/services/preferences.h"
#include "engine/world/mesh_renderer.h"
#include "engine/xr/xr_settings.h"
#include "headset/home/background_360_image_controller.h"
#include "headset/home/xr_settings_controller.h"
#include "headset/main/orvo_player_vr_main.h"
#include "playback/video_controller.h"
#include "playback/video_controller_ui.h"
#include "testing/engine_harness.h"

namespace {

using KestrionCommons::_360VideoPlayer::Video::UI::Background360ImageController;
using OrvoVRPlayer::Main::OrvoPlayerVRMain;

// BuildHome may be called again after a restart; it then makes new objects and points menu at the
// new controller. The placeholder texture belongs to the fixture, so the same pointer can be
// compared before and after.
class HomeTest : public ::testing::Test {
 protected:
  // The sphere with its own material and the background controller beside a menu controller.
  Background360ImageController& BuildHome() {
    auto& sphereObject = harness.scene().CreateObject("Sphere");
    auto& renderer = sphereObject.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Sphere"));
    auto& home = harness.scene().CreateObject("Home");
    // Kept inactive while the fields are filled, so that Start finds the sphere, the menu and the
    // placeholder already in place.
    home.SetActive(false);
    menu = &home.AddComponent<OrvoVRPlayer::UI::UIController>();
    auto& background = home.AddComponent<Background360ImageController>();
    background.sphere = engine::Ref<engine::MeshRenderer>(&renderer);
    background.uiController = engine::Ref<OrvoVRPlayer::UI::UIController>(menu);
    background.placeHolderTexture = placeholder;
    home.SetActive(true);
    // Lets Start run, which shows the background and subscribes to the menu; a choice made before
    // it would not be heard.
    harness.Step();
    return background;
  }
  engine::Material& SphereMaterial(Background360ImageController& b) { return *b.sphere.Get()->material(); }

  testing_support::EngineHarness harness;
  OrvoVRPlayer::UI::UIController* menu = nullptr;
  std::shared_ptr<engine::Texture> placeholder = std::make_shared<engine::Texture>(2, 1);
};

TEST_F(HomeTest, AChosenBackgroundIsShownKeptAcrossARestartAndDroppedWithThePlaceholderOnSignOut) {
  auto& background = BuildHome();
  EXPECT_EQ(SphereMaterial(background).mainTexture(), placeholder) << "nothing saved yet";
  EXPECT_TRUE(SphereMaterial(background).IsKeywordEnabled("STEREO_NONE"));

  auto first = std::make_shared<engine::Texture>(4, 2);
  // A weak pointer watches the texture's lifetime without prolonging it.
  std::weak_ptr<engine::Texture> firstSeen = first;
  auto cached = first;  // another holder, as the picture cache would be
  menu->OnBackground360Selected(first, true, "http://127.0.0.1:1/barn.jpg", 90);
  // Drops the test's own pointer, leaving cached as the one holder outside the code under test.
  first.reset();
  auto& material = SphereMaterial(background);
  EXPECT_EQ(material.mainTexture(), cached);
  EXPECT_TRUE(material.IsKeywordEnabled("STEREO_TOP_BOTTOM"));
  EXPECT_FALSE(material.IsKeywordEnabled("STEREO_NONE"));
  EXPECT_EQ(material.GetFloat("Stereo Mode"), 1.0f);
  EXPECT_NEAR(background.sphere.Get()->transform().localRotation().eulerAngles().y, 90, 1e-3);

  menu->OnBackground360Selected(std::make_shared<engine::Texture>(4, 2), false, "http://127.0.0.1:1/pond.jpg", 0);
  EXPECT_FALSE(firstSeen.expired()) << "a picture someone else holds is not taken from them";
  cached.reset();
  // Holds only if the controller has let go of the first picture both in currentTexture and in the
  // material.
  EXPECT_TRUE(firstSeen.expired()) << "and it is freed once nobody holds it";
  // Chosen again so that the values saved last are the stereo and rotated ones; mono and 0 could
  // not be told from the defaults after the restart.
  menu->OnBackground360Selected(std::make_shared<engine::Texture>(4, 2), true, "http://127.0.0.1:1/barn.jpg", 90);

  harness.Restart();
  EXPECT_EQ(engine::Preferences::GetString("localBackgroundUrl"), "http://127.0.0.1:1/barn.jpg");
  EXPECT_EQ(engine::Preferences::GetInt("stereoscopic"), 1);
  EXPECT_EQ(engine::Preferences::GetFloat("offsetrotation"), 90.0f);

  // The references taken before the restart belong to the old scene, so the checks go on with a
  // newly built home.
  auto& again = BuildHome();
  EXPECT_NE(SphereMaterial(again).mainTexture(), placeholder) << "a saved choice does not fall back to the placeholder";
  again.OnLogout();
  EXPECT_EQ(SphereMaterial(again).mainTexture(), placeholder);
  // The empty address is what makes the next start show the placeholder.
  EXPECT_EQ(engine::Preferences::GetString("localBackgroundUrl"), "");
}

TEST_F(HomeTest, TheRenderScaleDropsForPlaybackAndComesBackAfterAnyEndIncludingTheHostsStop) {
  auto& object = harness.scene().CreateObject("Render");
  object.AddComponent<XRSettingsController>();
  auto& player = object.AddComponent<OrvoPlayerVRMain>();
  harness.Step();
  // The menu's scale is 2 and playback's is 1, so the two states can be told apart below.
  EXPECT_EQ(engine::XRSettings::eyeTextureResolutionScale(), 2.0f);
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 4);

  auto video = std::make_shared<OrvoPlayerVRMain::Video>();
  video->id = "v1";
  video->title = "Cows";
  struct Case {
    const char* end;
    std::function<void()> stop;
  };
  // Each row is one way to end a play. Both run on the same player, so the second also shows that
  // a new play lowers the scale again after the first has ended.
  const Case cases[] = {
      {"the overlay's stop", [] { VideoControllerUI::OnGoToHome.Invoke(); }},
      {"the sync host's stop", [&] { player.OnRemoteStopReceived(); }},
  };
  for (const Case& c : cases) {
    player.Play(video, false, true, false);
    EXPECT_EQ(engine::XRSettings::eyeTextureResolutionScale(), 1.0f) << c.end;
    c.stop();
    EXPECT_EQ(engine::XRSettings::eyeTextureResolutionScale(), 2.0f) << c.end;
    // The scale alone could come back while the player still held the video, so the current video
    // is checked too.
    EXPECT_EQ(player.CurrentPlaying(), nullptr) << c.end;
  }
}

}  // namespace

namespace {

// Raises the finish from inside Play, through a listener, and records what follows. Were the
// finish handled on the spot, "quit" would come before "environment" and the start would carry on
// after its own end.
TEST_F(HomeTest, AFinishRaisedWhileThePlayStartsEndsThePlayAfterItsStartNotInsideIt) {
  auto& object = harness.scene().CreateObject("Player");
  // All three components are added before activation, so they start together with their neighbours
  // present.
  object.SetActive(false);
  auto& videoPlayer = object.AddComponent<VideoController>();
  object.AddComponent<XRSettingsController>();
  auto& player = object.AddComponent<OrvoPlayerVRMain>();
  object.SetActive(true);
  harness.Step(2);

  std::vector<std::string> order;
  // The player gives up on the video while the play is being started (as it does offline).
  OrvoPlayerVRMain::VideoChangedState.AddListener(object, [&](std::shared_ptr<OrvoPlayerVRMain::Video> v) {
    // The event can also carry a null video; the finish is raised only for a real one, so it
    // belongs to a play being started.
    if (v) videoPlayer.FinishEvent.Invoke();
  });
  OrvoPlayerVRMain::SetEnvironmentOnPlay.AddListener(object, [&](std::shared_ptr<OrvoPlayerVRMain::Video>, bool) {
    order.push_back("environment");
  });
  OrvoPlayerVRMain::VideoQuit.AddListener(object, [&](std::shared_ptr<OrvoPlayerVRMain::Video>) { order.push_back("quit"); });
  auto video = std::make_shared<OrvoPlayerVRMain::Video>();
  video->id = "v1";
  video->title = "Cows";
  player.Play(video, false, true, false);
  // Checked right after Play with no further step, so the held-back finish has to be dealt with
  // before Play returns.
  EXPECT_EQ(order, (std::vector<std::string>{"environment", "quit"}));
  EXPECT_EQ(player.CurrentPlaying(), nullptr);
  EXPECT_EQ(engine::XRSettings::eyeTextureResolutionScale(), 2.0f) << "the quit came last, so the menu's scale holds";
}

}  // namespace
