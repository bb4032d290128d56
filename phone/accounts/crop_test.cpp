// The crop arithmetic, the crop component over the scripted cropper and the window dialog built in code:
// limits, fitting, cutting, the result's box, moving and resizing, a second crop while one is open, cancels.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "phone/accounts/crop_dialog.h"
#include "phone/accounts/crop_geometry.h"
#include "phone/accounts/image_crop.h"
#include "phone/accounts/image_cropper.h"
#include "testing/engine_harness.h"

namespace {

using namespace OrvoMobilePlayer::UI;

// A picture whose pixel (x, y) has red x and green y, so a cut shows where it came from.
std::shared_ptr<engine::Texture> Gradient(int w, int h) {
  // Four bytes per pixel, row after row from the top. Both factors are widened to size_t before
  // they are multiplied, so the product isn't formed in int.
  engine::PixelBuffer rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      // The cast keeps the low eight bits only, so colours repeat every 256 pixels. The cutting
      // test uses a 60 x 40 picture, where each coordinate still has its own value.
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 0;
      p[3] = 255;
    }
  }
  return std::make_shared<engine::Texture>(w, h, std::move(rgba));
}

// Zero means "no bound" on either side. A negative, infinite or not-a-number limit has to become
// zero before the two are put in order: {INFINITY, 2} gives {0, 2}, not a range with 2 as its
// lower end.
TEST(CropGeometry, LimitsAreReadAsARange) {
  struct Case {
    float min, max;
    AspectLimits expected;
  } cases[] = {
      {1, 1, {1, 1}},          // the profile picture
      {2.5f, 1, {1, 2.5f}},    // the cover picture's limits stand the wrong way round
      {1, 2.5f, {1, 2.5f}},
      {0, 3, {0, 3}},          // no lower bound
      {-1, NAN, {0, 0}},       // neither is a bound
      {INFINITY, 2, {0, 2}},
  };
  // A result that still held NAN could not pass here, since NAN equals nothing, not even itself.
  for (const auto& c : cases) EXPECT_EQ(SoundLimits(c.min, c.max), c.expected) << c.min << " " << c.max;
}

// Size and position are settled separately. A shape outside the limits loses length on its longer
// side and is not stretched on the other, so 300 x 100 under square limits gives 100 x 100.
TEST(CropGeometry, ASelectionIsFittedIntoThePictureAndItsLimits) {
  const AspectLimits square{1, 1}, cover{1, 2.5f}, free{0, 0};
  struct Case {
    const char* what;
    CropRect wanted;
    AspectLimits limits;
    CropRect expected;
  } cases[] = {
      {"inside and square stays", {10, 10, 100, 100}, square, {10, 10, 100, 100}},
      {"too wide becomes narrower", {0, 0, 300, 100}, square, {0, 0, 100, 100}},
      {"too tall becomes lower", {0, 0, 100, 300}, square, {0, 0, 100, 100}},
      {"past the right edge moves back", {550, 0, 100, 100}, square, {500, 0, 100, 100}},
      {"past the top moves down", {0, -40, 100, 100}, square, {0, 0, 100, 100}},
      {"larger than the picture shrinks to it", {0, 0, 2000, 2000}, square, {0, 0, 400, 400}},
      {"a cover wider than 2.5 is cut to 2.5", {0, 0, 600, 100}, cover, {0, 0, 250, 100}},
      {"a cover taller than square is lowered", {0, 0, 200, 300}, cover, {0, 0, 200, 200}},
      {"free limits keep any shape", {0, 0, 600, 10}, free, {0, 0, 600, 10}},
      {"nothing becomes one pixel", {5, 5, 0, 0}, free, {5, 5, 1, 1}},
      {"not a number takes the whole picture", {NAN, 0, NAN, NAN}, free, {0, 0, 600, 400}},
  };
  // Each case uses a picture of 600 x 400. A selection that fits in size but hangs over an edge is
  // shifted by the overhang: 550 + 100 passes 600 by 50, so x becomes 500 and the width stays 100.
  for (const auto& c : cases) EXPECT_EQ(FitSelection(c.wanted, 600, 400, c.limits), c.expected) << c.what;
}

// A picture whose own shape is within the limits is taken whole: 600 / 400 = 1.5 lies between 1
// and 2.5. At 1000 x 200 the ratio is 5, so the width drops to 2.5 * 200 = 500 and x is (1000 -
// 500) / 2 = 250.
TEST(CropGeometry, TheDialogStartsOnTheLargestCentredSelection) {
  EXPECT_EQ(InitialSelection(600, 400, {1, 1}), (CropRect{100, 0, 400, 400}));
  EXPECT_EQ(InitialSelection(600, 400, {1, 2.5f}), (CropRect{0, 0, 600, 400}));
  EXPECT_EQ(InitialSelection(1000, 200, {1, 2.5f}), (CropRect{250, 0, 500, 200}));
}

TEST(CropGeometry, TheCutKeepsTheSelectedPixelsAndStaysInsideThePicture) {
  const auto picture = Gradient(60, 40);
  // The fractional left edge 10.4 lands on pixel column 10, and the cut is still 20 wide.
  const auto cut = CutPicture(*picture, {10.4f, 5, 20, 8});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 20);
  EXPECT_EQ(cut->height(), 8);
  EXPECT_EQ(cut->pixels()[0], 10);  // red = x of its upper-left pixel
  EXPECT_EQ(cut->pixels()[1], 5);
  // Only what lies inside the picture is cut: 60 - 55 = 5 columns and 40 - 35 = 5 rows of the 100
  // asked for.
  const auto edge = CutPicture(*picture, {55, 35, 100, 100});
  EXPECT_EQ(edge->width(), 5);
  EXPECT_EQ(edge->height(), 5);
}

// Both sides are scaled by 400 over the longer one, so 600 x 300 becomes 400 x 200 and the
// proportions hold even for 1 x 1000. A picture with no width gives an empty box.
TEST(CropGeometry, TheResultIsShownInABoxWhoseLongerSideIs400) {
  struct Case {
    int w, h;
    float boxW, boxH;
  } cases[] = {{600, 300, 400, 200}, {300, 600, 200, 400}, {500, 500, 400, 400}, {1, 1000, 0.4f, 400}, {0, 10, 0, 0}};
  for (const auto& c : cases) {
    const auto box = HolderBox(c.w, c.h);
    EXPECT_FLOAT_EQ(box.x, c.boxW) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.y, c.boxH) << c.w << "x" << c.h;
  }
}

// Runs the real ImageCrop against a cropper that answers only when the test says so, which lets a
// test look at the state between the request and its answer.
class CropComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedImageCropper>();
    // The plain pointer is taken before the unique_ptr is moved away. It stays usable until
    // TearDown replaces the current cropper, which destroys this one.
    cropper_ = scripted.get();
    ImageCropper::SetCurrent(std::move(scripted));
    auto& object = harness_.scene().CreateObject("Crop");
    auto& holder = object.CreateChild("Holder");
    holder.AddComponent<engine::RectTransform>();
    holder_ = &holder.AddComponent<engine::RawImage>();
    crop_ = &object.AddComponent<ImageCrop>();
    crop_->croppedImageHolder = engine::Ref<engine::RawImage>(holder_);
    // Start sets both limits back to 1, so it has to be over before a test calls Crop, or it would
    // overwrite the limits of that call.
    harness_.Step();
  }
  // The current cropper is shared by the whole process. Null makes the next Current() build the
  // scene's own again, so later tests don't meet this one.
  void TearDown() override { ImageCropper::SetCurrent(nullptr); }

  testing_support::EngineHarness harness_;
  ScriptedImageCropper* cropper_ = nullptr;
  ImageCrop* crop_ = nullptr;
  engine::RawImage* holder_ = nullptr;
};

TEST_F(CropComponent, TheDialogGetsThisCallsSettingsAndTheResultIsKeptWithItsBox) {
  ASSERT_TRUE(crop_->Crop(Gradient(600, 300), false, 2.5f, 1));
  EXPECT_TRUE(cropper_->requests.empty()) << "the dialog opens at the end of the frame";
  harness_.Step();
  ASSERT_EQ(cropper_->requests.size(), 1u);
  const auto& settings = cropper_->requests[0].settings;
  EXPECT_FALSE(settings.ovalSelection);
  // The limits reach the cropper as they were given, with the larger one first. They are put in
  // order only when a selection is fitted.
  EXPECT_FLOAT_EQ(settings.selectionMinAspectRatio, 2.5f);
  EXPECT_FLOAT_EQ(settings.selectionMaxAspectRatio, 1);
  EXPECT_TRUE(settings.keepSelectionSize);

  // A second crop while the dialog is open is ignored.
  EXPECT_FALSE(crop_->Crop(Gradient(10, 10), true, 1, 1));
  // A second routine would reach Show only at the end of the frame, so the count means something
  // only after a step.
  harness_.Step();
  EXPECT_EQ(cropper_->requests.size(), 1u);

  // Choose runs the callback before it returns, so the results can be checked without another
  // step. The ratio 600 / 300 = 2 is within 1 and 2.5, so the whole picture is kept.
  cropper_->Choose({0, 0, 600, 300});
  ASSERT_TRUE(crop_->croppedPicture);
  EXPECT_EQ(crop_->croppedPicture->texture()->width(), 600);
  EXPECT_EQ(crop_->croppedPicture->texture()->height(), 300);
  EXPECT_FLOAT_EQ(crop_->croppedPicture->pivot().x, 0.5f);
  EXPECT_TRUE(holder_->enabled());
  EXPECT_EQ(holder_->texture, crop_->croppedPicture->texture());
  const auto size = holder_->rectTransform()->sizeDelta();
  EXPECT_FLOAT_EQ(size.x, 400);
  EXPECT_FLOAT_EQ(size.y, 200);
}

// A cancel returns from OnResult before croppedPicture is assigned, so with no earlier crop it
// stays empty.
TEST_F(CropComponent, ACancelLeavesThePictureEmptyDisablesTheHolderAndSaysSo) {
  int cancelled = 0;
  crop_->CropCancelled.AddListener([&] { ++cancelled; });
  crop_->Crop(Gradient(300, 600), true, 1, 1);
  harness_.Step();
  ASSERT_TRUE(cropper_->requests.back().settings.ovalSelection);
  cropper_->Cancel();
  EXPECT_FALSE(crop_->croppedPicture);
  EXPECT_FALSE(holder_->enabled());
  EXPECT_EQ(cancelled, 1);
  // The next crop opens again.
  EXPECT_TRUE(crop_->Crop(Gradient(300, 600), true, 1, 1));
  harness_.Step();
  // The whole 300 x 600 is asked for, but limits of 1 and 1 lower it to 300 x 300.
  cropper_->Choose({0, 0, 300, 600});
  ASSERT_TRUE(crop_->croppedPicture);
  EXPECT_EQ(crop_->croppedPicture->texture()->height(), 300) << "a square selection of a tall picture";
}

// The window's dialog built in code: a frame of 1000 x 1000 units holding the picture and its selection.
class CropDialogParts : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no cropper set, Current() builds the scene cropper, which finds the dialog through
    // CropDialog::instance. The requests below so take the route they take in the app.
    ImageCropper::SetCurrent(nullptr);
    auto& root = harness_.scene().CreateObject("Dialog");
    auto& panel = root.CreateChild("Panel");
    auto& frame = panel.CreateChild("Frame");
    frame.AddComponent<engine::RectTransform>().SetSizeDelta({1000, 1000});
    auto& picture = frame.CreateChild("Picture");
    picture.AddComponent<engine::RectTransform>();
    auto& selection = picture.CreateChild("Selection");
    dialog_ = &root.AddComponent<CropDialog>();
    dialog_->Panel = engine::Ref<engine::SceneObject>(&panel);
    dialog_->Frame = engine::Ref<engine::Image>(&frame.AddComponent<engine::Image>());
    dialog_->Picture = engine::Ref<engine::RawImage>(&picture.AddComponent<engine::RawImage>());
    dialog_->Selection = engine::Ref<engine::RectTransform>(&selection.AddComponent<engine::RectTransform>());
    harness_.Step();
  }
  void TearDown() override { ImageCropper::SetCurrent(nullptr); }
  void Open(int w, int h, float min, float max) {
    CropSettings settings;
    settings.selectionMinAspectRatio = min;
    settings.selectionMaxAspectRatio = max;
    ImageCropper::Current().Show(Gradient(w, h), [this](bool ok, std::shared_ptr<engine::Texture>,
                                                        std::shared_ptr<engine::Texture> cropped) {
      // Every answer is appended, so a second answer to one request shows up as an extra entry.
      results_.push_back(ok);
      cropped_ = std::move(cropped);
    }, settings);
  }

  testing_support::EngineHarness harness_;
  CropDialog* dialog_ = nullptr;
  std::vector<bool> results_;
  std::shared_ptr<engine::Texture> cropped_;
};

TEST_F(CropDialogParts, TheCoverSelectionMovesAndGrowsOnlyWithinThePictureAndItsLimits) {
  Open(400, 200, 2.5f, 1);
  ASSERT_TRUE(ImageCropper::Current().IsCropperActive());
  EXPECT_TRUE(dialog_->Panel->activeSelf());
  EXPECT_EQ(dialog_->selection(), (CropRect{0, 0, 400, 200}));
  // The picture is fitted into the frame: 400 x 200 shown as 1000 x 500, the selection likewise.
  EXPECT_FLOAT_EQ(dialog_->Picture->rectTransform()->sizeDelta().x, 1000);
  // 1000 / 400 gives 2.5 units per picture pixel, so 200 pixels of height are shown as 500 units.
  EXPECT_FLOAT_EQ(dialog_->Selection->sizeDelta().y, 500);

  // Moves and resizes are given in picture pixels, not in frame units: 400 - 300 leaves 100.
  dialog_->ResizeSelection({-300, 0});  // 100 x 200 is taller than square: lowered to 100 x 100
  EXPECT_EQ(dialog_->selection(), (CropRect{0, 0, 100, 100}));
  // The furthest place for a 100 x 100 selection is 400 - 100 = 300 across and 200 - 100 = 100
  // down.
  dialog_->MoveSelection({500, 500});  // stops in the lower-right corner
  EXPECT_EQ(dialog_->selection(), (CropRect{300, 100, 100, 100}));
  dialog_->ResizeSelection({200, 200});  // no room to grow past the edge
  EXPECT_EQ(dialog_->selection(), (CropRect{300, 100, 100, 100}));
  // Goes back to the upper-left corner first, so that the next resize is held by the limits and
  // not by the picture's edge.
  dialog_->MoveSelection({-400, -400});
  dialog_->ResizeSelection({400, 0});  // 400 x 100 is wider than 2.5: narrowed to 250
  EXPECT_EQ(dialog_->selection(), (CropRect{0, 0, 250, 100}));
  EXPECT_FLOAT_EQ(dialog_->Selection->anchoredPosition().x, 0);
  // 250 pixels at 2.5 units each.
  EXPECT_FLOAT_EQ(dialog_->Selection->sizeDelta().x, 625);

  dialog_->Finish(true);
  EXPECT_FALSE(ImageCropper::Current().IsCropperActive());
  EXPECT_FALSE(dialog_->Panel->activeSelf());
  ASSERT_EQ(results_, std::vector<bool>{true});
  ASSERT_TRUE(cropped_);
  EXPECT_EQ(cropped_->width(), 250);
  EXPECT_EQ(cropped_->height(), 100);
}

TEST_F(CropDialogParts, CancelAndEmptyPicturesAnswerWithoutAPicture) {
  Open(100, 100, 1, 1);
  dialog_->Finish(false);
  EXPECT_EQ(results_, std::vector<bool>{false});
  EXPECT_FALSE(cropped_);
  dialog_->Finish(true);  // nothing is open any more
  EXPECT_EQ(results_.size(), 1u);

  // A null picture is answered with false inside the call and leaves the dialog closed.
  ImageCropper::Current().Show(nullptr, [this](bool ok, auto, auto) { results_.push_back(ok); }, {});
  EXPECT_EQ(results_, (std::vector<bool>{false, false}));
  EXPECT_FALSE(ImageCropper::Current().IsCropperActive());

  // Without a dialog in the scene a request fails at once.
  engine::DestroyImmediate(dialog_->sceneObject());
  ImageCropper::Current().Show(Gradient(10, 10), [this](bool ok, auto, auto) { results_.push_back(ok); }, {});
  EXPECT_EQ(results_, (std::vector<bool>{false, false, false}));
}

}  // namespace
