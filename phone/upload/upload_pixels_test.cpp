// The upload form as the window draws it: the chosen thumbnail in its slot, the slot's buttons
// switched, the stereo toggle's mono slot, and the publish button in the theme's colour.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "backend/user/user_controller.h"
#include "engine/pickers/scripted_pickers.h"
#include "engine/services/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "phone/accounts/profile_ui.h"
#include "phone/testing/phone_world.h"

namespace {

using KestrionCommons::Controllers::UserController;
using testing_support::WindowHarness;

// The logical size asked of the window in SetUp; the pixel offsets further down are tuned to it.
constexpr int kWidth = 540, kHeight = 960;
// Ends in a slash, so a child's name is appended directly, as in kForm + "Publish".
constexpr const char* kForm = "Canvas/MainUI/Pages/UploadForm/Scroll/Viewport/Form/";

// Compares red, green and blue and ignores alpha. The tolerance is inclusive: with the default of
// 8, a channel of 240 accepts 248 and refuses 249.
bool Near(std::array<int, 4> p, std::array<int, 3> c, int tolerance = 8) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(p[i] - c[i]) > tolerance) return false;
  }
  return true;
}

std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// Runs the phone in a real window with a scripted gallery picker, so a test can queue the picture
// that a tap will choose.
class UploadPixels : public phone_testing::PhoneWorld {
 protected:
  void SetUp() override {
    UseWindow(kWidth, kHeight);
    PhoneWorld::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
    // Ownership goes to GalleryPicker on the next line. The raw pointer stays so that a test can
    // queue answers, and is usable until TearDown replaces the picker.
    picker_ = new engine::ScriptedGalleryPicker();
    engine::GalleryPicker::SetCurrent(std::unique_ptr<engine::GalleryPicker>(picker_));
  }
  void TearDown() override {
    engine::GalleryPicker::SetCurrent(std::make_unique<engine::DesktopGalleryPicker>());
    PhoneWorld::TearDown();
  }
  // Reads the pixel at the centre of the object plus an offset. The buttons are read 18 or 22
  // pixels off centre, which misses whatever is drawn in the middle.
  std::array<int, 4> At(const engine::Texture& shot, const std::string& path, float dx = 0, float dy = 0) {
    const auto c = driver_->CenterOf(path);
    return WindowHarness::PixelAt(shot, static_cast<int>(c.x + dx), static_cast<int>(c.y + dy));
  }
  engine::ScriptedGalleryPicker* picker_ = nullptr;
};

TEST_F(UploadPixels, TheFormShowsTheChosenThumbnailAndItsButtons) {
  const auto red = (root_ / "red.png").string();
  {
    engine::PixelBuffer pixels;
    // 16 by 8 gives 128 pixels of four bytes each, all one red that is easy to recognise on the
    // form.
    for (int i = 0; i < 16 * 8; ++i) pixels.insert(pixels.end(), {230, 40, 40, 255});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // picker hands out its path.
    std::ofstream(red, std::ios::binary) << engine::Texture(16, 8, std::move(pixels)).EncodeToPNG();
  }
  StartPhone();
  const auto account = server_->CreateAccount("ada@example.org", "ada-secret-1");
  bool in = false;
  UserController::Instance()->FirebaseLogin(account.email, "ada-secret-1", [&](const std::string&) { in = true; });
  // The login answers through a callback, so the harness runs until the flag is set; opening the
  // form needs the signed-in user.
  ASSERT_TRUE(harness_->RunUntil([&] { return in; }, 30));
  OrvoMobilePlayer::UI::ProfileUI::gotoUploadcontentdetail.Invoke();
  driver_->Frame(3);
  // Queued before the tap, because the tap is what asks the picker for an answer.
  picker_->answers.push_back({engine::PickerPermission::Granted, red});
  TapAndSettle(std::string(kForm) + "AddThumbnail", 4);
  TapAndSettle(std::string(kForm) + "Stereo", 4);

  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "upload_form");
  EXPECT_TRUE(Near(At(*shot, std::string(kForm) + "Thumbnail"), {230, 40, 40})) << Show(At(*shot, std::string(kForm) + "Thumbnail"));
  // A filled slot hides its add button and offers the remove button instead.
  EXPECT_FALSE(driver_->Find(std::string(kForm) + "AddThumbnail")->activeInHierarchy());
  // The remove button in the accent colour, beside the picture.
  const auto remove = At(*shot, std::string(kForm) + "RemoveThumbnail", 0, 18);
  EXPECT_TRUE(Near(remove, {242, 99, 76})) << Show(remove);
  // The 360 slot is still empty, with its add button in the primary colour.
  const auto add = At(*shot, std::string(kForm) + "Add360", 0, 18);
  EXPECT_TRUE(Near(add, {46, 140, 240})) << Show(add);
  EXPECT_TRUE(driver_->Find(std::string(kForm) + "Mono")->activeInHierarchy()) << "stereo shows the mono slot";

  // The end of the form: the position, the message line and the two buttons.
  driver_->Find<engine::ScrollRect>("Canvas/MainUI/Pages/UploadForm/Scroll")->SetVerticalNormalizedPosition(0.0f);
  // No title was typed, so this press ends in the message checked below.
  TapAndSettle(std::string(kForm) + "Publish", 3);
  shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "upload_form_end");
  const auto publish = At(*shot, std::string(kForm) + "Publish", 0, 22);
  EXPECT_TRUE(Near(publish, {46, 140, 240}, 12)) << Show(publish);  // a little darker: it was just pressed
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(std::string(kForm) + "Error")->text(), "Please fill the title field");
  // The check before this reads the component's text; this one makes sure that the text also
  // reaches the screen.
  EXPECT_NE(driver_->ScreenText().find("Please fill the title field"), std::string::npos);
}

}  // namespace
