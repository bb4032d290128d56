// The popup and the questionnaire form as the window draws them on a portrait phone screen: the
// theme's colours where the layout puts the cards, buttons and the chosen answer.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "phone/popups/popups_world.h"
#include "phone/player/ui_player_environment_controller.h"

namespace {

using namespace phone_testing;
using namespace popups_testing;
using testing_support::WindowHarness;
using Colour = std::array<float, 3>;

// Colour channels run from 0 to 1, and Near scales them by 255 before comparing. The red of
// kPrimary gives 0.180 * 255 + 0.5 = 46.4, which is cut to 46.
constexpr int kWidth = 540, kHeight = 960;  // half the 1080 x 1920 reference
const Colour kSurface{0.118f, 0.137f, 0.184f}, kCard{0.161f, 0.184f, 0.243f}, kPrimary{0.180f, 0.549f, 0.941f},
    kBackground{0.071f, 0.082f, 0.114f};

// Compares red, green and blue and leaves the fourth channel out. The tolerance is inclusive: a
// difference of 6 passes and 7 fails. That still tells kSurface from kCard, whose blues scale to
// 47 and 62, so no pixel can match both.
bool Near(std::array<int, 4> p, Colour colour, int tolerance = 6) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(p[i] - static_cast<int>(colour[i] * 255 + 0.5f)) > tolerance) return false;
  }
  return true;
}

std::string Show(std::array<int, 4> p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

class PopupsPixels : public PopupsWorld {
 protected:
  // The size is chosen before the base set-up runs, and window_ is dereferenced only after it.
  void SetUp() override {
    UseWindow(kWidth, kHeight);
    PopupsWorld::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
  }
  // A point just inside the left edge of an object, clear of its centred caption.
  std::array<int, 4> InsideLeft(const engine::Texture& shot, const engine::SceneObject& object) {
    // Canvases are updated first so that the rectangle below reflects the current layout. The
    // sample lies 5 pixels in from its left edge, at half its height.
    engine::UiSystem::Current().UpdateCanvases();
    const engine::Rect r = engine::ComputeSpaceOf(object).Screen();
    return WindowHarness::PixelAt(shot, static_cast<int>(r.xMin() + 5), static_cast<int>(r.center().y));
  }
  // The path must name an existing object, because the result of Find is dereferenced at once.
  std::array<int, 4> InsideLeft(const engine::Texture& shot, const std::string& path) {
    return InsideLeft(shot, *driver_->Find(path));
  }
  // Steps two frames before capturing, so that the last tap can reach the picture. The result can
  // be null, so the tests assert it before reading pixels.
  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    harness_->Step(2);
    auto shot = window_->Shot();
    if (shot) WindowHarness::Keep(*shot, name);
    return shot;
  }
};

TEST_F(PopupsPixels, TheYesNoPopupIsACardWithItsTwoButtonsOverTheDimmedPage) {
  StartAsGuest();
  OrvoMobilePlayer::UI::UIPlayerEnvironmentController::Instance()->OnRemotePlayReceived("v-forest", 0);
  const std::string popup = kPopups + "/PopupYesNo(Clone)";
  ASSERT_TRUE(harness_->RunUntil([&] { return driver_->Find(popup) != nullptr; }, 10));
  auto shot = Shot("phone_popup");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(InsideLeft(*shot, popup), kSurface)) << Show(InsideLeft(*shot, popup));
  EXPECT_TRUE(Near(InsideLeft(*shot, popup + "/Yes"), kPrimary)) << Show(InsideLeft(*shot, popup + "/Yes"));
  EXPECT_TRUE(Near(InsideLeft(*shot, popup + "/No"), kCard)) << Show(InsideLeft(*shot, popup + "/No"));
  // The bottom bar under the dim layer is darker than its own colour.
  const auto bar = WindowHarness::PixelAt(*shot, 5, 5);
  // The bar's own channels add up to 24 + 28 + 38 = 90, so the dimmed sum has to stay below 45.
  EXPECT_LT(bar[0] + bar[1] + bar[2], 0.5 * (24 + 28 + 38)) << Show(bar);
}

TEST_F(PopupsPixels, TheQuestionaireInvitesThenShowsItsQuestionsWithTheChosenAnswerMarked) {
  StartWithAnswers();
  OpenVideo("Ocean", "Coral reef dive");
  TapAndSettle(kVideoDetail + "/Play360", 3);
  ASSERT_TRUE(Shown(kBefore));
  auto invitation = Shot("phone_questionnaire_invitation");
  ASSERT_TRUE(invitation);
  EXPECT_TRUE(Near(InsideLeft(*invitation, kBefore), kSurface)) << Show(InsideLeft(*invitation, kBefore));
  EXPECT_TRUE(Near(InsideLeft(*invitation, kBefore + "/Accept"), kPrimary));

  TapAndSettle(kBefore + "/Accept", 3);
  TapAnswer(0, "Yes");
  auto shot = Shot("phone_questionnaire");
  ASSERT_TRUE(shot);
  // Counts on "Yes" being the first option of the first question: answers[0] must carry the
  // primary colour, and answers[1] the plain surface colour.
  const auto& first = *form().questions[0];
  EXPECT_TRUE(Near(InsideLeft(*shot, first.sceneObject()), kCard)) << Show(InsideLeft(*shot, first.sceneObject()));
  EXPECT_TRUE(Near(InsideLeft(*shot, first.answers[0]->sceneObject()), kPrimary))
      << "chosen: " << Show(InsideLeft(*shot, first.answers[0]->sceneObject()));
  EXPECT_TRUE(Near(InsideLeft(*shot, first.answers[1]->sceneObject()), kSurface))
      << "not chosen: " << Show(InsideLeft(*shot, first.answers[1]->sceneObject()));
  EXPECT_TRUE(Near(InsideLeft(*shot, kForm + "/Form/Send"), kPrimary));
  // Samples 5 pixels from the left at height 960 / 2 = 480, where the form's own background has to
  // show.
  EXPECT_TRUE(Near(WindowHarness::PixelAt(*shot, 5, kHeight / 2), kBackground)) << "the form covers the page";
}

}  // namespace
