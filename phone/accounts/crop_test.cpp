// The crop arithmetic and the crop component over the scripted cropper: limits, fitting, cutting, the
// result's box, a second crop while one is open, and a cancel.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "phone/accounts/crop_geometry.h"
#include "phone/accounts/image_crop.h"
#include "phone/accounts/image_cropper.h"
#include "testing/engine_harness.h"

namespace {

using namespace OrvoMobilePlayer::UI;

// A picture whose pixel (x, y) has red x and green y, so a cut shows where it came from.
std::shared_ptr<engine::Texture> Gradient(int w, int h) {
  engine::PixelBuffer rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 0;
      p[3] = 255;
    }
  }
  return std::make_shared<engine::Texture>(w, h, std::move(rgba));
}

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
  for (const auto& c : cases) EXPECT_EQ(SoundLimits(c.min, c.max), c.expected) << c.min << " " << c.max;
}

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
  for (const auto& c : cases) EXPECT_EQ(FitSelection(c.wanted, 600, 400, c.limits), c.expected) << c.what;
}

TEST(CropGeometry, TheDialogStartsOnTheLargestCentredSelection) {
  EXPECT_EQ(InitialSelection(600, 400, {1, 1}), (CropRect{100, 0, 400, 400}));
  EXPECT_EQ(InitialSelection(600, 400, {1, 2.5f}), (CropRect{0, 0, 600, 400}));
  EXPECT_EQ(InitialSelection(1000, 200, {1, 2.5f}), (CropRect{250, 0, 500, 200}));
}

TEST(CropGeometry, TheCutKeepsTheSelectedPixelsAndStaysInsideThePicture) {
  const auto picture = Gradient(60, 40);
  const auto cut = CutPicture(*picture, {10.4f, 5, 20, 8});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 20);
  EXPECT_EQ(cut->height(), 8);
  EXPECT_EQ(cut->pixels()[0], 10);  // red = x of its upper-left pixel
  EXPECT_EQ(cut->pixels()[1], 5);
  const auto edge = CutPicture(*picture, {55, 35, 100, 100});
  EXPECT_EQ(edge->width(), 5);
  EXPECT_EQ(edge->height(), 5);
}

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

class CropComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedImageCropper>();
    cropper_ = scripted.get();
    ImageCropper::SetCurrent(std::move(scripted));
    auto& object = harness_.scene().CreateObject("Crop");
    auto& holder = object.CreateChild("Holder");
    holder.AddComponent<engine::RectTransform>();
    holder_ = &holder.AddComponent<engine::RawImage>();
    crop_ = &object.AddComponent<ImageCrop>();
    crop_->croppedImageHolder = engine::Ref<engine::RawImage>(holder_);
    harness_.Step();
  }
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
  EXPECT_FLOAT_EQ(settings.selectionMinAspectRatio, 2.5f);
  EXPECT_FLOAT_EQ(settings.selectionMaxAspectRatio, 1);
  EXPECT_TRUE(settings.keepSelectionSize);

  // A second crop while the dialog is open is ignored.
  EXPECT_FALSE(crop_->Crop(Gradient(10, 10), true, 1, 1));
  harness_.Step();
  EXPECT_EQ(cropper_->requests.size(), 1u);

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
  cropper_->Choose({0, 0, 300, 600});
  ASSERT_TRUE(crop_->croppedPicture);
  EXPECT_EQ(crop_->croppedPicture->texture()->height(), 300) << "a square selection of a tall picture";
}

}  // namespace
