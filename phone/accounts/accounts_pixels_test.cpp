// The sign-in form, the window's crop dialog and the profile as the window draws them: the theme's
// colours where the layout puts fields and buttons, the picture in the dialog, the selection moved
// with the mouse, and the cropped part on the profile.
#include <fstream>

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/pickers/scripted_pickers.h"
#include "phone/accounts/accounts_world.h"
#include "phone/accounts/crop_dialog.h"

namespace {

using namespace accounts_testing;
using testing_support::WindowHarness;

constexpr int kWidth = 540, kHeight = 960;  // half the 1080 x 1920 reference
const std::array<float, 3> kCard{0.161f, 0.184f, 0.243f}, kPrimary{0.180f, 0.549f, 0.941f};

bool Near(std::array<int, 4> p, std::array<float, 3> colour, int tolerance = 8) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(p[i] - static_cast<int>(colour[i] * 255 + 0.5f)) > tolerance) return false;
  }
  return true;
}

std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// Left half red, right half blue.
std::string TwoColourPng(int w, int h) {
  engine::PixelBuffer rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      const bool left = x < w / 2;
      p[0] = left ? 220 : 20;
      p[1] = 30;
      p[2] = left ? 20 : 220;
      p[3] = 255;
    }
  }
  return engine::Texture(w, h, std::move(rgba)).EncodeToPNG();
}

class AccountsPixels : public AccountsWorld {
 protected:
  void SetUp() override {
    UseWindow(kWidth, kHeight);
    AccountsWorld::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
  }
  std::array<int, 4> At(const engine::Texture& shot, const std::string& path, engine::Vector2 offset = {0, 0}) {
    const auto c = driver_->CenterOf(path);
    return WindowHarness::PixelAt(shot, static_cast<int>(c.x + offset.x), static_cast<int>(c.y + offset.y));
  }
};

TEST_F(AccountsPixels, TheSignInFormDrawsItsFieldsAndButtons) {
  StartPhone();
  TapAndSettle(kHome + "/SignIn", 2);
  Fill(kSignIn + "/Email", "ana@orvovr.local");
  Fill(kSignIn + "/Password", "secret");
  TapAndSettle(kSignIn + "/Confirm", 1);
  ASSERT_TRUE(Answered());
  harness_->Step(2);
  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "accounts_sign_in");
  // The button just pressed keeps a slight highlight tint.
  EXPECT_TRUE(Near(At(*shot, kSignIn + "/Confirm", {-80, 0}), kPrimary, 14)) << Show(At(*shot, kSignIn + "/Confirm", {-80, 0}));
  EXPECT_TRUE(Near(At(*shot, kSignIn + "/Email", {150, 0}), kCard)) << Show(At(*shot, kSignIn + "/Email", {150, 0}));
  // The refusal is written in the accent colour between the fields and the button.
  EXPECT_EQ(Label(kSignIn + "/Error"), "Email not found");

  // The registration form: every row on the screen, the privacy box unticked.
  TapAndSettle(kLogin + "/Back", 2);
  TapAndSettle(kHome + "/Register", 2);
  harness_->Step(2);
  auto form = window_->Shot();
  WindowHarness::Keep(*form, "accounts_register");
  for (const char* row : {"/Email", "/PasswordAgain", "/Learning", "/Privacy", "/Confirm"}) {
    const auto c = driver_->CenterOf(kRegister + row);
    EXPECT_TRUE(c.y > 0 && c.y < kHeight) << row << " is off the screen";
  }
  EXPECT_TRUE(Near(At(*form, kRegister + "/Privacy/Box/Mark"), kCard)) << Show(At(*form, kRegister + "/Privacy/Box/Mark"));
}

TEST_F(AccountsPixels, ThePictureIsCroppedInTheWindowDialogAndShownOnTheProfile) {
  auto picker = std::make_unique<engine::ScriptedGalleryPicker>();
  auto* gallery = picker.get();
  engine::GalleryPicker::SetCurrent(std::move(picker));
  const auto file = root_ / "two.png";
  std::ofstream(file, std::ios::binary) << TwoColourPng(400, 200);

  server_->CreateAccount("gus@orvovr.local", "gus-password");
  StartPhone();
  SignInWithForm("gus@orvovr.local", "gus-password");
  ASSERT_TRUE(SignedIn());
  driver_->Frame(3);
  TapAndSettle(phone_testing::kTopBar + "/Profile", 3);
  TapAndSettle(kProfile + "/Show/Change", 2);
  TapAndSettle(kProfile + "/PictureOptions/Panel/Profile", 2);
  gallery->answers.push_back({engine::PickerPermission::Granted, file.string()});
  TapAndSettle(kProfile + "/PictureOptions/Panel/Gallery", 4);

  const std::string dialog = "Canvas/CropDialog/Panel";
  const std::string selection = dialog + "/Frame/Picture/Selection";
  ASSERT_TRUE(Active(dialog)) << driver_->ScreenText();
  auto* crop = driver_->Find<OrvoMobilePlayer::UI::CropDialog>("Canvas/CropDialog");
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->selection(), (OrvoMobilePlayer::UI::CropRect{100, 0, 200, 200})) << "a centred square";
  harness_->Step(2);
  auto open = window_->Shot();
  WindowHarness::Keep(*open, "accounts_crop_dialog");
  // Red on the left of the picture, blue on its right, the oval's darkened corner inside the selection.
  const auto left = At(*open, dialog + "/Frame/Picture", {-200, 0});
  const auto right = At(*open, dialog + "/Frame/Picture", {200, 0});
  EXPECT_GT(left[0], 150) << Show(left);
  EXPECT_GT(right[2], 150) << Show(right);
  const auto corner = driver_->CenterOf(selection + "/Corner");
  const auto inCorner = WindowHarness::PixelAt(*open, static_cast<int>(corner.x) - 60, static_cast<int>(corner.y) + 10);
  EXPECT_LT(inCorner[0] + inCorner[2], left[0] + 20) << "the oval guide darkens outside the circle " << Show(inCorner);

  // The mouse drags the selection onto the red half; it stops at the picture's edge.
  const auto from = driver_->CenterOf(selection);
  window_->Drag(from, {from.x - 300, from.y}, SDL_BUTTON_LEFT);
  harness_->Step(2);
  EXPECT_FLOAT_EQ(crop->selection().x, 0);
  EXPECT_FLOAT_EQ(crop->selection().width, 200);
  // Its corner drawn up and left makes it smaller, and it stays round.
  const auto handle = driver_->CenterOf(selection + "/Corner");
  window_->Drag(handle, {handle.x - 100, handle.y + 100}, SDL_BUTTON_LEFT);
  harness_->Step(2);
  EXPECT_LT(crop->selection().width, 200);
  EXPECT_GT(crop->selection().width, 50);
  EXPECT_FLOAT_EQ(crop->selection().width, crop->selection().height);
  auto moved = window_->Shot();
  WindowHarness::Keep(*moved, "accounts_crop_moved");

  window_->Click(driver_->CenterOf(dialog + "/OK"));
  harness_->Step(2);
  EXPECT_FALSE(Active(dialog));
  harness_->AdvanceTime(2.1);
  ASSERT_TRUE(harness_->RunUntil([&] { return !Active(kProfile + "/Show/Uploading"); }, 60));
  harness_->Step(3);
  auto profile = window_->Shot();
  WindowHarness::Keep(*profile, "accounts_profile");
  const auto picture = At(*profile, kProfile + "/Show/Picture");
  EXPECT_GT(picture[0], 150) << "the red half was kept " << Show(picture);
  EXPECT_LT(picture[2], 80) << Show(picture);
  // On a gallery the top bar's profile button shows it too.
  TapAndSettle(phone_testing::kBottomBar + "/Videos", 3);
  auto galleryShot = window_->Shot();
  WindowHarness::Keep(*galleryShot, "accounts_top_bar");
  const auto bar = At(*galleryShot, phone_testing::kTopBar + "/Profile", {-20, -20});
  EXPECT_GT(bar[0], 150) << Show(bar);

  // The edit view with its lists.
  TapAndSettle(phone_testing::kTopBar + "/Profile", 3);
  TapAndSettle(kProfile + "/Buttons/Edit", 2);
  TapAndSettle(kProfile + "/Edit/Country", 2);
  harness_->Step(2);
  auto list = window_->Shot();
  WindowHarness::Keep(*list, "accounts_edit_countries");
  window_->Click(driver_->CenterOf(kProfile + "/Edit/Country/Dropdown List/Viewport/Content/Item 0: New Zealand"));
  harness_->Step(2);
  EXPECT_EQ(Label(kProfile + "/Edit/Country/Label"), "New Zealand");
  auto edit = window_->Shot();
  WindowHarness::Keep(*edit, "accounts_edit");
  EXPECT_TRUE(Near(At(*edit, kProfile + "/Edit/Save", {-80, 0}), kPrimary)) << Show(At(*edit, kProfile + "/Edit/Save", {-80, 0}));
  engine::GalleryPicker::SetCurrent(nullptr);
}

}  // namespace
