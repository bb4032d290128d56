// The lobby, the menu and its galleries as the headset's two eyes see them: the panels, buttons and
// labels where the scene puts them, in both eyes, and the keyboard below the lobby once a field is chosen.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/math/matrix4x4.h"
#include "engine/ui/scroll.h"
#include "engine/world/camera.h"
#include "headset/detail/stored_pictures.h"
#include "headset/lobby/lobby_ui_manager.h"
#include "headset/testing/headset_world.h"

namespace {

using testing_support::WindowHarness;
using Colour = std::array<float, 3>;

constexpr int kWidth = 1000, kHeight = 1000;  // the two eyes side by side, each letterboxed to its texture's shape
// Channels run from 0 to 1. In bytes the surface is 30,35,47, the card 41,47,62, the primary
// 46,140,240 and the bar 24,28,38.
const Colour kSurface{0.118f, 0.137f, 0.184f}, kCard{0.161f, 0.184f, 0.243f}, kPrimary{0.180f, 0.549f, 0.941f},
    kBar{0.094f, 0.110f, 0.149f};

// Each channel must be within the tolerance on its own, and alpha is ignored. The default of 8 is
// close to the limit: bar and surface differ by 6, 7 and 9, so only blue tells them apart, and a
// tolerance of 9 would accept one for the other.
bool Near(std::array<int, 4> p, Colour c, int tolerance = 8) {
  for (std::size_t i = 0; i < 3; ++i) {
    // Adding 0.5 rounds to the nearest byte: 0.549 * 255 is just under 140 and would be cut to 139
    // without it.
    if (std::abs(p[i] - static_cast<int>(c[i] * 255 + 0.5f)) > tolerance) return false;
  }
  return true;
}

// Gives the three colour channels as text for failure messages.
std::string Show(std::array<int, 4> p) { return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]); }

class HeadsetPixels : public headset_testing::HeadsetWorld {
 protected:
  HeadsetPixels() : HeadsetWorld(kWidth, kHeight) {}

  void SetUp() override {
    ORVO_REQUIRE_WINDOW(*window);
    HeadsetWorld::SetUp();
  }

  // Where a point of an element is drawn in one eye's half of the window (y up from the bottom row).
  std::pair<int, int> InEye(const std::string& path, engine::StereoscopicEye eye, engine::Vector2 within = {0, 0}) {
    // A path that is not found gives -1,-1, a point outside the window, so the failure message
    // shows the missing element as that position.
    engine::SceneObject* object = ui.Find(path);
    return object ? InEye(*object, eye, within) : std::pair<int, int>{-1, -1};
  }
  // The point is given in the element's own terms: 0,0 is its centre and -1 and 1 are its edges,
  // so 0.93,0 lies just inside the right edge and a y of -1.05 just below the lower one.
  std::pair<int, int> InEye(engine::SceneObject& object, engine::StereoscopicEye eye, engine::Vector2 within = {0, 0}) {
    return WindowHarness::InEye(WorldPoint(object, within), eye, kWidth, kHeight);
  }

  // Counts LobbyClosed events. It belongs to the fixture so that a listener capturing this can
  // raise it while the test waits on it.
  int closings = 0;

  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    // Runs two frames before the capture, so a change made just before the call has frames in
    // which to reach the picture.
    ui.Frame(2);
    auto shot = window->Shot();
    // Keeps the picture under the test's name for it, so each call needs a name of its own.
    WindowHarness::Keep(*shot, "headset_" + name);
    return shot;
  }

  // Near the element's right edge (clear of its label) both eyes see the colour.
  void ExpectInBothEyes(const engine::Texture& shot, const std::string& path, Colour colour) {
    for (auto eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right}) {
      const auto [x, y] = InEye(path, eye, {0.93f, 0});
      const auto pixel = WindowHarness::PixelAt(shot, x, y);
      EXPECT_TRUE(Near(pixel, colour)) << path << (eye == engine::StereoscopicEye::Left ? " left" : " right") << " eye at "
                                       << x << "," << y << ": " << Show(pixel);
    }
  }

  // A label can be read: across its rectangle, in each eye, some pixels are near white and some are
  // the control's own colour behind them.
  void ExpectReadable(const engine::Texture& shot, const std::string& path, Colour behind) {
    for (auto eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right}) {
      // Only the left end's y is used for the scan, so the label must be drawn level. The rows
      // from 3 below to 3 above it are read: a label 60 pixels wide gives 61 * 7 = 427 samples.
      const auto [x0, y] = InEye(path, eye, {-1, 0});
      const auto [x1, unused] = InEye(path, eye, {1, 0});
      int bright = 0, background = 0;
      for (int x = x0; x <= x1; ++x) {
        for (int dy = -3; dy <= 3; ++dy) {
          const auto p = WindowHarness::PixelAt(shot, x, y + dy);
          // All three channels must be high. The primary colour has a blue of 240 but a red of 46,
          // so a plain button does not count as text.
          if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
          if (Near(p, behind)) ++background;
        }
      }
      // A rectangle of no width, or one drawn off the control, cannot pass: this needs at least
      // six bright pixels, and the next check needs still more of the control's colour. A white
      // block over the label fails there.
      EXPECT_GT(bright, 5) << path << " shows no text";
      EXPECT_GT(background, bright) << path << " is not drawn on its control";
    }
  }
};

TEST_F(HeadsetPixels, TheLobbyAndItsKeyboardAreDrawnInBothEyes) {
  LoadHeadsetScene("lobby.scene.json");
  auto shot = Shot("lobby_first_page");
  ExpectInBothEyes(*shot, "Lobby/WelcomeUser/Heading", kSurface);
  ExpectReadable(*shot, "Lobby/WelcomeUser/Heading", kSurface);
  for (const std::string button : {"Lobby/WelcomeUser/Login", "Lobby/WelcomeUser/Register", "Lobby/WelcomeUser/Skip"}) {
    ExpectInBothEyes(*shot, button, kPrimary);
    ExpectReadable(*shot, button + "/Text", kPrimary);
  }

  // The order matters: Register opens the page that holds the Email field, and choosing that field
  // brings up the keyboard asserted next.
  Point("Lobby/WelcomeUser/Register");
  Point("Lobby/LoginRegister/Email");
  ASSERT_TRUE(Active(kKeyboard + "/Board"));
  // A shot is a still picture, so it is taken again after the page has changed; the first one
  // still shows the welcome page.
  shot = Shot("lobby_register_with_keyboard");
  for (const std::string field : {"Lobby/LoginRegister/Password", "Lobby/LoginRegister/FirstName", "Lobby/LoginRegister/LastName"}) {
    ExpectInBothEyes(*shot, field, kCard);
  }
  ExpectInBothEyes(*shot, "Lobby/Confirm", kPrimary);
  ExpectInBothEyes(*shot, kKeyboard + "/Board/Standard/Space", kBar);
  // A key is sampled in the card colour and the space key above in the bar colour, so the two
  // checks also tell the keys' styles apart.
  ExpectInBothEyes(*shot, kKeyboard + "/Board/Standard/Letters/g", kCard);
}

TEST_F(HeadsetPixels, TheMenuAndItsGalleriesAreDrawnInBothEyes) {
  LoadLobbyAndMenu();
  // Leaving the lobby by Skip is what opens the menu on its categories page, with no user signed
  // in by this test.
  Point("Lobby/WelcomeUser/Skip");
  ASSERT_TRUE(Active("Menu/Main/Categories"));
  auto shot = Shot("menu_categories");
  ExpectInBothEyes(*shot, "Menu/Main/Categories/Heading", kSurface);
  for (const char* tab : {"Gallery", "Backgrounds", "Experiences", "Profile"}) {
    ExpectReadable(*shot, std::string("Menu/Main/Tabs/") + tab + "/Text", kCard);
  }

  Point("Menu/Main/Tabs/Experiences");
  // Asserted before the shot, so a tab that failed to switch stops the test here with the screen's
  // text instead of a row of colour mismatches.
  ASSERT_TRUE(Active("Menu/Main/Experiences")) << ui.ScreenText();
  shot = Shot("menu_experiences");
  ExpectInBothEyes(*shot, "Menu/Main/Experiences/Progress", kBar);
  ExpectInBothEyes(*shot, "Menu/Main/Experiences/Play", kPrimary);
  ExpectReadable(*shot, "Menu/Main/Experiences/Play/Text", kPrimary);
  ExpectReadable(*shot, "Menu/Main/Experiences/TitleDetail", kSurface);

  Point("Menu/Main/Tabs/Backgrounds");
  ASSERT_TRUE(Active("Menu/Main/Environments"));
  // The temporary shot lives until the end of this full expression, so it can be dereferenced in
  // the argument without being kept.
  ExpectReadable(*Shot("menu_image_categories"), "Menu/Main/Environments/Heading", kSurface);
  // The tile is a clone made at run time, so the categories must have loaded before this path can
  // be found.
  Point("Menu/Main/Environments/Grid/Tile(Clone)");
  ASSERT_TRUE(Active("Menu/Main/Images"));
  shot = Shot("menu_images");
  for (const std::string button : {"Menu/Main/Images/Play", "Menu/Main/Images/SetBackground"}) {
    ExpectInBothEyes(*shot, button, kPrimary);
    ExpectReadable(*shot, button + "/Text", kPrimary);
  }
  ExpectReadable(*shot, "Menu/Main/Images/TitleDetail", kSurface);
}

TEST_F(HeadsetPixels, TheProfileEditAndCountryPagesAreDrawnInBothEyes) {
  LoadHeadsetScene("lobby.scene.json");
  auto* lobby = KestrionCommons::Lobby::LobbyUIManager::Instance();
  // The listener goes in before the registration starts, so a closing that happens during it is
  // not missed.
  lobby->LobbyClosed.AddListener([this] { ++closings; });
  users->FirebaseRegister("pat@example.com", "pass-word", "Pat", "Lee", "", "", false);
  // Waits for both signs, since the closing and the stored user need not come in the same frame.
  ASSERT_TRUE(harness.RunUntil([this] { return closings > 0 && users->GetUser() != nullptr; }));
  lobby->OnMyProfileSelected();
  ui.Frame(3);
  Point("Lobby/Profile/Edit");
  ASSERT_TRUE(Active("Lobby/ProfileEdit"));
  auto shot = Shot("lobby_profile_edit");
  for (const char* field : {"UserName", "FirstName", "LastName", "Location"}) {
    ExpectInBothEyes(*shot, std::string("Lobby/ProfileEdit/") + field, kCard);
  }
  ExpectReadable(*shot, "Lobby/ProfileEdit/FirstName/Text", kCard);
  ExpectReadable(*shot, "Lobby/Confirm/Text", kPrimary);

  Point("Lobby/ProfileEdit/Location");
  ASSERT_TRUE(Active("Lobby/Country"));
  shot = Shot("lobby_countries");
  ExpectReadable(*shot, "Lobby/Country/Title", kSurface);
  // Calling front on an empty list is undefined, so the list is checked first.
  ASSERT_FALSE(ui.Find("Lobby/Country/List")->transform().children().empty());
  engine::SceneObject* first = ui.Find("Lobby/Country/List")->transform().children().front();
  // The buttons are made at run time, so the first is reached through its parent's children and
  // not by a path. It is sampled in the left eye only.
  const auto [x, y] = InEye(*first, engine::StereoscopicEye::Left, {0.93f, 0});
  EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, x, y), kCard)) << "a country's button is drawn";
}

TEST_F(HeadsetPixels, TheActivityPageShowsALongLogInAScrollingListInBothEyes) {
  LoadHeadsetScene("lobby.scene.json");
  auto* lobby = KestrionCommons::Lobby::LobbyUIManager::Instance();
  lobby->LobbyClosed.AddListener([this] { ++closings; });
  users->FirebaseRegister("pat@example.com", "pass-word", "Pat", "Lee", "", "", false);
  // Registering leaves a first entry in the activity log. Waiting for it here fixes the starting
  // count on which the totals below depend.
  ASSERT_TRUE(harness.RunUntil([this] {
    auto user = users->GetUser();
    return closings > 0 && user && user->Activities && !user->Activities->empty();
  }));
  // More entries than the list's window holds.
  for (const char* title : {"Reef", "Cows", "Dunes", "Farm", "Volcano", "Glacier"}) {
    bool written = false;
    users->WriteNewActivity(std::string("Played Video: ") + title, 100, [&](const std::string&) { written = true; });
    // Waits for each write before starting the next. This keeps the callback from outliving the
    // local flag it refers to, and the entries go in one at a time.
    ASSERT_TRUE(harness.RunUntil([&] { return written; })) << title;
  }
  users->GetUser()->UserName = "pat";
  lobby->OnMyProfileSelected();
  const std::string profileList = "Lobby/Profile/Log/Viewport/Activities";
  // The entry from registering plus the six written above make 7 rows.
  ASSERT_TRUE(harness.RunUntil([&] { return ui.Find(profileList)->transform().children().size() == 7; }));
  ui.Frame(3);
  auto profile = Shot("lobby_profile");
  ExpectInBothEyes(*profile, "Lobby/Profile/MyActivities", kPrimary);
  ExpectReadable(*profile, "Lobby/Profile/MyActivities/Text", kPrimary);
  // The profile's own list holds the log in its window: no row runs over the buttons below it.
  ExpectInBothEyes(*profile, "Lobby/Profile/SignOut", kPrimary);
  Point("Lobby/Profile/MyActivities");
  ASSERT_TRUE(Active("Lobby/Activities"));
  const std::string list = "Lobby/Activities/Log/Viewport/Content";
  // This list holds two children per entry, so 7 entries make 14.
  ASSERT_TRUE(harness.RunUntil([&] { return ui.Find(list)->transform().children().size() == 14; }));
  auto shot = Shot("lobby_activities");
  ExpectReadable(*shot, "Lobby/Activities/Title", kSurface);
  engine::SceneObject* first = ui.Find(list)->transform().children().front();
  // With two children per entry and the row first, entry n has its row at 2n, so the seventh is at
  // 6 * 2 = 12. The child at 13 is not a row.
  engine::SceneObject* last = ui.Find(list)->transform().children()[12];
  for (auto eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right}) {
    const auto [x, y] = InEye(*first, eye, {0.93f, 0});
    EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, x, y), kCard)) << "the first row is drawn: " << x << "," << y;
    // Rows past the list's window are cut off at its lower edge.
    const auto [bx, by] = InEye("Lobby/Activities/Log", eye, {0.5f, -1.05f});
    EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, bx, by), kSurface)) << "below the list: " << bx << "," << by;
  }
  ExpectReadable(*shot, list + "/ActivityRow(Clone)/Name", kCard);

  // Position 0 is the bottom end of the scroll range.
  ui.Find<engine::ScrollRect>("Lobby/Activities/Log")->SetVerticalNormalizedPosition(0);
  shot = Shot("lobby_activities_scrolled");
  for (auto eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right}) {
    // The position is worked out again after scrolling, because the row has moved in the world
    // since the first shot.
    const auto [x, y] = InEye(*last, eye, {0.93f, 0});
    EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, x, y), kCard)) << "the last row scrolls into view: " << x << "," << y;
  }
}

TEST_F(HeadsetPixels, TheVideoDetailShowsItsThumbnailLogoAndStarsInBothEyes) {
  // Two plain colours far from each other and from the panel's, so one pixel at the centre shows
  // which picture was drawn.
  const headset_testing::Rgb thumb{230, 120, 20}, logo{30, 200, 90};
  // Stored before the scenes load, so the pictures are there when the menu asks for them.
  headset_testing::StorePictures(backend, {{headset_testing::kCowsThumbObject, headset_testing::SolidPng(16, 9, thumb)},
                                          {headset_testing::kCowsLogoObject, headset_testing::SolidPng(8, 8, logo)}});
  LoadLobbyAndMenu();
  Point("Lobby/WelcomeUser/Skip");
  Point("Menu/Main/Categories/Grid/Tile(Clone)");
  const std::string detail = "Menu/Main/Videos/Detail";
  ASSERT_TRUE(Active(detail)) << ui.ScreenText();
  // The thumbnail arrives some frames after the page opens; its loader going inactive is the sign
  // that the wait is over.
  ASSERT_TRUE(harness.RunUntil([&] { return !Active(detail + "/Thumbnail/Loader"); }));
  // Undoes the byte scaling in Near: 230 / 255 becomes 230 again after the multiplication and
  // rounding there.
  const auto rgb = [](headset_testing::Rgb c) { return Colour{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f}; };
  // In bytes gold is 255,193,7 and unlit 89,97,115.
  const Colour gold{1, 0.757f, 0.027f}, unlit{0.35f, 0.38f, 0.45f};
  const auto expectAt = [&](const engine::Texture& shot, const std::string& path, Colour colour, engine::Vector2 within) {
    for (auto eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right}) {
      const auto [x, y] = InEye(path, eye, within);
      const auto pixel = WindowHarness::PixelAt(shot, x, y);
      // Pictures and stars get a wider tolerance of 24. It still separates the colours used here:
      // gold and unlit differ by 166 in red, gold and the thumbnail by 73 in green.
      EXPECT_TRUE(Near(pixel, colour, 24)) << path << (eye == engine::StereoscopicEye::Left ? " left" : " right")
                                           << " eye at " << x << "," << y << ": " << Show(pixel);
    }
  };
  auto shot = Shot("menu_video_detail");
  expectAt(*shot, detail + "/Thumbnail", rgb(thumb), {0, 0});
  expectAt(*shot, detail + "/AuthorLogo", rgb(logo), {0, 0});
  // All five stars are gold before any is chosen, so the unlit ones in the second shot can only
  // come from the choice of Star2.
  for (int star = 1; star <= 5; ++star) expectAt(*shot, detail + "/Stars/Star" + std::to_string(star), gold, {0, 0});
  ExpectReadable(*shot, detail + "/VideoTitle", kSurface);

  Point(detail + "/Stars/Star2");
  shot = Shot("menu_video_detail_two_stars");
  for (int star = 1; star <= 5; ++star) {
    // Choosing star 2 lights stars 1 and 2 and leaves 3 to 5 unlit, so the check covers both sides
    // of the change.
    expectAt(*shot, detail + "/Stars/Star" + std::to_string(star), star <= 2 ? gold : unlit, {0, 0});
  }
}

}  // namespace
