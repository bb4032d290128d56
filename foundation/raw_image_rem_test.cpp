/*
 * Tests the engine's aspect-ratio fitter in each listed mode, then the picture element that feeds
 * it. The mode cases build a small canvas from scene text and compare the laid-out size. The
 * picture case downloads a PNG from a local server and watches the fitter's ratio change with the
 * texture.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/raw_image_rem.h"
#include "foundation/rem_texture.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"
#include "testing/ui_driver.h"

namespace {

using engine::AspectRatioFitter;
using Mode = AspectRatioFitter::AspectMode;

// A 400 x 300 parent with a 100 x 100 child under a fitter of ratio 2.
struct FitCase {
  const char* name;
  Mode mode;
  engine::Vector2 size;
};

class AspectFit : public testing::TestWithParam<FitCase> {};

TEST_P(AspectFit, SizesTheRectangleForItsMode) {
  testing_support::EngineHarness harness;
  testing_support::UiDriver ui(harness, {400, 300});
  // The mode is spliced into the scene text as an integer, so one scene serves the whole table.
  ASSERT_TRUE(ui.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Picture", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
        {"type": "AspectRatioFitter", "fields": {"aspectMode": )" +
                               std::to_string(static_cast<int>(GetParam().mode)) + R"(, "aspectRatio": 2}}]}]}]})"));
  ui.Frame();
  auto* rt = ui.Find<engine::RectTransform>("Canvas/Picture");
  engine::ForceRebuildLayoutImmediate(*ui.Find<engine::RectTransform>("Canvas"));
  EXPECT_EQ(rt->rect().size(), GetParam().size);
}

// At ratio 2, width 100 gives height 50 and height 100 gives width 200. Within 400 x 300, full
// width needs a height of only 200, so it fits; covering the parent takes the full height 300 and
// so a width of 600.
INSTANTIATE_TEST_SUITE_P(Modes, AspectFit,
                         testing::Values(FitCase{"None", Mode::None, {100, 100}},
                                         FitCase{"WidthControlsHeight", Mode::WidthControlsHeight, {100, 50}},
                                         FitCase{"HeightControlsWidth", Mode::HeightControlsWidth, {200, 100}},
                                         FitCase{"FitInParent", Mode::FitInParent, {400, 200}},
                                         FitCase{"EnvelopeParent", Mode::EnvelopeParent, {600, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RawImageRemTest, TheFitterTakesThePicturesProportions) {
  testing_support::EngineHarness harness;
  testing_support::TestHttpServer server;
  // An 8 x 2 picture has ratio 4, which differs from the fitter's starting value of 1.
  server.Script("/wide.png", testing_support::ScriptedReply::Text(200, engine::Texture(8, 2).EncodeToPNG()));
  harness.scene().CreateObject("cache").AddComponent<KRRemConLib::RemTexture>();
  engine::SceneObject& object = harness.scene().CreateObject("image");
  // Added before the image, which looks for a fitter once, at its first need, and keeps the
  // answer.
  auto& fitter = object.AddComponent<AspectRatioFitter>();
  auto& image = object.AddComponent<KRRemConLib::RawImageRem>();
  image.GetTexture(server.Url("/wide.png"));
  EXPECT_FLOAT_EQ(fitter.aspectRatio, 1) << "unchanged while there is no picture";
  ASSERT_TRUE(harness.RunUntil([&] { return image.texture != nullptr; }));
  EXPECT_FLOAT_EQ(fitter.aspectRatio, 4);
  // Set directly this time, without a URL, to show that the ratio follows a picture that did not
  // come from the cache.
  image.SetTexture(std::make_shared<engine::Texture>(3, 6));
  EXPECT_FLOAT_EQ(fitter.aspectRatio, 0.5f);
}

}  // namespace
