// The 360 images gallery and the home sphere together, driven with the controller ray on the local
// backend: a picture looked at in the sphere with the menu hidden until any button, and a picture kept
// as the home background in the preferences.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/preferences.h"
#include "engine/world/material.h"
#include "engine/world/mesh_renderer.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_system.h"
#include "headset/home/background_360_image_controller.h"
#include "headset/home/image_carousel_controller.h"
#include "headset/menu/ui_controller.h"
#include "headset/testing/headset_world.h"

namespace {

using KestrionCommons::_360VideoPlayer::Video::UI::Background360ImageController;
using KestrionCommons::_360VideoPlayer::Video::UI::ImageCarouselController;

constexpr const char* kImages = "Menu/Main/Images";

class ImageCarouselTest : public headset_testing::HeadsetWorld {
 protected:
  void SetUp() override {
    HeadsetWorld::SetUp();
    if (HasFatalFailure()) return;
    LoadLobbyAndMenu();
    menu = ui.Find<OrvoVRPlayer::UI::UIController>("MenuController");
    ASSERT_NE(menu, nullptr);
    // Counts how often a background was chosen, which lets a test tell a dropped request from an
    // answered one.
    menu->BackgroundSelected.AddListener([this](auto, bool, std::string, float) { ++backgroundsChosen; });
    // The carousel controller ignores the list that comes with this event, so its size is recorded
    // here to check what the gallery sends.
    menu->ImageCarouselPlayed.AddListener([this](auto, bool, const auto& items) { carouselItems = items.size(); });
    auto& sphere = harness.scene().CreateObject("Sphere").AddComponent<engine::MeshRenderer>();
    sphere.SetSharedMaterial(std::make_shared<engine::Material>("Sphere"));
    auto& home = harness.scene().CreateObject("Home");
    // The object stays inactive while its components are added and wired. The carousel's Start
    // reads the menu through the background controller, so the references have to be set before
    // the object is activated.
    home.SetActive(false);
    background = &home.AddComponent<Background360ImageController>();
    background->sphere = engine::Ref<engine::MeshRenderer>(&sphere);
    background->uiController = engine::Ref<OrvoVRPlayer::UI::UIController>(menu);
    background->placeHolderTexture = placeholder;
    carousel = &home.AddComponent<ImageCarouselController>();
    home.SetActive(true);
    ui.Frame(2);
    // Leaves the welcome page, opens the backgrounds tab and picks a tile; the assertion stops a
    // test early if that path did not end on the images page.
    Point("Lobby/WelcomeUser/Skip");
    Point("Menu/Main/Tabs/Backgrounds");
    Point("Menu/Main/Environments/Grid/Tile(Clone)");
    ASSERT_TRUE(Active(kImages)) << ui.ScreenText();
  }

  // Returns the shared pointer itself, so comparing it with the placeholder tests for the same
  // texture object, not for similar content.
  std::shared_ptr<engine::Texture> OnSphere() { return background->sphere.Get()->material()->mainTexture(); }
  // Holds the button for one frame and then runs two more with it released, so the carousel can
  // see the press and the scene can settle before the checks.
  void PressAnyButton() {
    auto* headset = engine::XRSystem::Current().Device<engine::SimulatedHeadset>();
    headset->SetButton(engine::XRNode::LeftHand, engine::XRButton::Primary, true);
    ui.Frame();
    headset->SetButton(engine::XRNode::LeftHand, engine::XRButton::Primary, false);
    ui.Frame(2);
  }

  OrvoVRPlayer::UI::UIController* menu = nullptr;
  Background360ImageController* background = nullptr;
  ImageCarouselController* carousel = nullptr;
  // Two pixels wide, while the barn's picture is four, so the width tells the two apart.
  std::shared_ptr<engine::Texture> placeholder = std::make_shared<engine::Texture>(2, 1);
  int backgroundsChosen = 0;
  std::size_t carouselItems = 0;
};

TEST_F(ImageCarouselTest, APictureLookedAtHidesTheMenuUntilAnyButtonBringsTheHomeBack) {
  EXPECT_TRUE(Shows("Barn"));
  EXPECT_EQ(OnSphere(), placeholder);
  Point(std::string(kImages) + "/Play");
  // The flag and the sphere's texture are set in the same handler call, so once this wait ends the
  // checks below can read the sphere at once.
  ASSERT_TRUE(harness.RunUntil([this] { return carousel->IsShowing(); }));
  EXPECT_NE(OnSphere(), placeholder);
  EXPECT_EQ(OnSphere()->width(), 4) << "the barn's picture is on the sphere";
  EXPECT_FALSE(Active("Menu/Main"));
  EXPECT_EQ(carouselItems, 1u);
  EXPECT_EQ(engine::Preferences::GetString("localBackgroundUrl", ""), "") << "looking keeps nothing";

  // The opening frame ignores input anyway; these further frames show that the view also lasts
  // when input is being polled.
  ui.Frame(3);
  EXPECT_TRUE(carousel->IsShowing()) << "it stays until a button goes down";
  PressAnyButton();
  EXPECT_FALSE(carousel->IsShowing());
  EXPECT_TRUE(Active("Menu/Main"));
  EXPECT_EQ(OnSphere(), placeholder) << "no background saved: the placeholder again";
}

TEST_F(ImageCarouselTest, APictureSetAsBackgroundIsKeptAndASecondRequestWhileFetchingIsIgnored) {
  const std::string set = std::string(kImages) + "/SetBackground";
  auto* gallery = ui.Find<OrvoVRPlayer::UI::UIBackgroundsGallery>("MenuPages/Images");
  ASSERT_NE(gallery, nullptr);
  // The handler is called directly, twice in a row, so the test runs no frame between the two
  // requests and the second meets a fetch still under way.
  gallery->OnSetBackgroundPressed();
  ASSERT_TRUE(gallery->loading) << "the picture is being fetched";
  gallery->OnSetBackgroundPressed();
  // Waiting for loading to clear matters as much as the count: a request made while it is still
  // set would be ignored, and the next step needs one that is accepted.
  ASSERT_TRUE(harness.RunUntil([&] { return backgroundsChosen > 0 && !gallery->loading; }));
  EXPECT_NE(OnSphere(), placeholder);
  // The request made during the fetch was dropped; the answer to a later one is only the second choice.
  Point(set);
  ASSERT_TRUE(harness.RunUntil([this] { return backgroundsChosen == 2; }));
  // The wait above ends as soon as the count reaches 2. These extra steps give a stray third
  // choice time to show up before the count is checked again.
  harness.Step(5);
  EXPECT_EQ(backgroundsChosen, 2);
  EXPECT_NE(engine::Preferences::GetString("localBackgroundUrl", "").find("barn"), std::string::npos);
  // The fallback of -1 differs from the expected 0, so the check passes only if the value was
  // really stored; the rotation below works the same way.
  EXPECT_EQ(engine::Preferences::GetInt("stereoscopic", -1), 0);
  EXPECT_EQ(engine::Preferences::GetFloat("offsetrotation", -1), 0.0f);
  EXPECT_TRUE(Active("Menu/Main")) << "a background does not hide the menu";
}

}  // namespace
