// The headset app's popups as both eyes see them: the delete question and the reef's questionnaire
// drawn over the dimmed menu, their cards, buttons and labels where the popup service puts them.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "apps/headset_app_world.h"
#include "engine/math/matrix4x4.h"
#include "engine/world/camera.h"
#include "playback/video_downloader.h"

namespace app_testing {
namespace {

using testing_support::WindowHarness;
using Colour = std::array<float, 3>;

constexpr int kWidth = 1152, kHeight = 640;  // the app's window: the two eyes side by side, each letterboxed
const Colour kSurface{0.118f, 0.137f, 0.184f}, kField{0.161f, 0.184f, 0.243f}, kPrimary{0.180f, 0.549f, 0.941f};
constexpr const char* kYesNo = "Popups/Container/YesNo(Clone)";
constexpr const char* kQuestions = "Popups/Container/Questionaire(Clone)";

bool Near(std::array<int, 4> p, Colour c, int tolerance = 8) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(p[i] - static_cast<int>(c[i] * 255 + 0.5f)) > tolerance) return false;
  }
  return true;
}

class HeadsetWiringPixels : public HeadsetAppWorld {
 protected:
  HeadsetWiringPixels() : HeadsetAppWorld(kWidth, kHeight) {}

  void SetUp() override {
    ORVO_REQUIRE_WINDOW(*window);
    HeadsetAppWorld::SetUp();
  }

  // Where a point of an element is drawn in one eye's half of the window (y up from the bottom row).
  std::pair<int, int> InEye(const std::string& path, engine::StereoscopicEye eye, engine::Vector2 within) {
    engine::SceneObject* object = ui.Find(path);
    if (object == nullptr) return {-1, -1};
    return testing_support::WindowHarness::InEye(WorldPoint(*object, within), eye, kWidth, kHeight);
  }

  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    ui.Frame(2);
    auto shot = window->Shot();
    WindowHarness::Keep(*shot, "headset_app_" + name);
    return shot;
  }

  // Near the element's right edge (clear of its label, or at `within`) both eyes see the colour.
  void ExpectInBothEyes(const engine::Texture& shot, const std::string& path, Colour colour,
                        engine::Vector2 within = {0.93f, 0}) {
    for (auto eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right}) {
      const auto [x, y] = InEye(path, eye, within);
      const auto p = WindowHarness::PixelAt(shot, x, y);
      EXPECT_TRUE(Near(p, colour)) << path << (eye == engine::StereoscopicEye::Left ? " left" : " right") << " eye at " << x
                                   << "," << y << ": " << p[0] << "," << p[1] << "," << p[2];
    }
  }

  // A label can be read: across its rectangle, in each eye, some pixels are near white.
  void ExpectReadable(const engine::Texture& shot, const std::string& path) {
    for (auto eye : {engine::StereoscopicEye::Left, engine::StereoscopicEye::Right}) {
      const auto [x0, y] = InEye(path, eye, {-1, 0});
      const auto [x1, unused] = InEye(path, eye, {1, 0});
      int bright = 0;
      for (int x = x0; x <= x1; ++x) {
        for (int dy = -3; dy <= 3; ++dy) {
          const auto p = WindowHarness::PixelAt(shot, x, y + dy);
          if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
        }
      }
      EXPECT_GT(bright, 5) << path << " shows no text";
    }
  }
};

TEST_F(HeadsetWiringPixels, TheDeleteQuestionAndTheQuestionnaireAreDrawnInBothEyes) {
  OpenVideo("Ocean", "Coral reef dive");
  if (HasFatalFailure()) return;
  Point("Menu/Main/Videos/Detail/Download");
  ASSERT_TRUE(harness.RunUntil([] { return VideoDownloader::Instance()->IsVideoDownloaded("v-reef", true); }, 30));
  ASSERT_TRUE(harness.RunUntil([&] { return Active("Menu/Main/Videos/Detail/Delete"); }));
  Point("Menu/Main/Videos/Detail/Delete");
  ASSERT_TRUE(Active(kYesNo)) << ui.ScreenText();
  auto shot = Shot("delete_question");
  ExpectInBothEyes(*shot, kYesNo, kSurface);
  ExpectInBothEyes(*shot, std::string(kYesNo) + "/Yes", kPrimary);
  ExpectInBothEyes(*shot, std::string(kYesNo) + "/No", kField);
  ExpectReadable(*shot, std::string(kYesNo) + "/Title");
  ExpectReadable(*shot, std::string(kYesNo) + "/Yes/Text");
  Point(std::string(kYesNo) + "/No");

  Point("Menu/Main/Videos/Detail/Play");
  Point(std::string(kYesNo) + "/Yes");
  ASSERT_TRUE(Active(kQuestions)) << ui.ScreenText();
  shot = Shot("questionnaire");
  ExpectInBothEyes(*shot, kQuestions, kSurface, {0.93f, -0.5f});  // below the questions
  ExpectInBothEyes(*shot, std::string(kQuestions) + "/Send", kPrimary);
  ExpectInBothEyes(*shot, std::string(kQuestions) + "/List/Question(Clone)", kField);
  ExpectReadable(*shot, std::string(kQuestions) + "/Title");
  ExpectReadable(*shot, std::string(kQuestions) + "/List/Question(Clone)/Title");
}

}  // namespace
}  // namespace app_testing
