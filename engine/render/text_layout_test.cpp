/*
 * Checks the text layout against FreeType used directly. The fixture turns a marked-up string into
 * a request and lays it out, and the tests compare the block's size and first glyph with plain
 * character advances and the face's own line metrics. Expected values come from the default font
 * file that the layout also uses, so that font must be installed, but no pixel sizes are written
 * down.
 */
#include "engine/render/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Rect;
using engine::TextAnchor;
using namespace engine::render;

// The width of a line as FreeType alone advances its characters (no shaping).
float FreeTypeWidth(const std::string& text, int pixels) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  FT_New_Face(library, FontFamily::Default().regular.c_str(), 0, &face);
  // A width of 0 tells FreeType to use the height for both directions.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  long width = 0;
  // Each byte is taken as one character code, so this measures ASCII text only; unsigned keeps
  // high bytes from turning negative.
  for (unsigned char c : text) {
    FT_Load_Char(face, c, FT_LOAD_DEFAULT);
    width += face->glyph->advance.x;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  // Advances are in 26.6 fixed point: a sum of 640 is 10 pixels.
  return static_cast<float>(width) / 64.0f;
}

class TextLayout : public ::testing::Test {
 protected:
  TextBlock Lay(const std::string& text, float size, float wrap = 0, TextAnchor alignment = TextAnchor::UpperLeft,
                Rect box = {0, 0, 400, 200}, float scale = 1) {
    TextLayoutRequest request;
    request.runs = ParseMarkup(text, size);
    request.fontSize = size;
    request.wrapWidth = wrap;
    request.alignment = alignment;
    request.box = box;
    request.scale = scale;
    return LayoutText(fonts_, FontFamily::Default(), request);
  }
  FontLibrary fonts_;
};

TEST_F(TextLayout, WidthsAreFreeTypesAdvances) {
  for (const char* text : {"Hello", "Start the lesson", "0123456789"}) {
    for (int size : {12, 24, 40}) {
      EXPECT_NEAR(Lay(text, static_cast<float>(size)).width, FreeTypeWidth(text, size), 0.5f) << text << " at " << size;
    }
  }
}

TEST_F(TextLayout, LinesBreakAtNewlinesAndWrapAtWords) {
  FontFace* face = fonts_.Face(FontFamily::Default().regular);
  ASSERT_NE(face, nullptr);
  const float line = face->Metrics(20).height;
  EXPECT_FLOAT_EQ(Lay("one", 20).height, line);
  EXPECT_FLOAT_EQ(Lay("one\ntwo", 20).height, 2 * line);
  const float words = Lay("alpha beta", 20).width;
  // One pixel less than the line needs forces a break at the space, and one pixel more below keeps
  // it whole. The wrapped width is that of "alpha" alone, as the space at the break does not
  // count.
  const TextBlock wrapped = Lay("alpha beta", 20, words - 1);
  EXPECT_FLOAT_EQ(wrapped.height, 2 * line);
  EXPECT_NEAR(wrapped.width, FreeTypeWidth("alpha", 20), 0.5f);
  EXPECT_FLOAT_EQ(Lay("alpha beta", 20, words + 1).height, line);
  EXPECT_EQ(Lay("", 20).height, 0);
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInItsBox) {
  const Rect box{100, 50, 400, 200};
  const float width = Lay("Hi", 20).width;
  const LineMetrics m = fonts_.Face(FontFamily::Default().regular)->Metrics(20);
  // With y up the box spans 100 to 500 across and 50 to 250 upwards. The baseline is the block's
  // top less the ascender, and that top is 250, 150 plus half the height, or 50 plus the height.
  const struct {
    TextAnchor anchor;
    float x, baseline;
  } cases[] = {
      {TextAnchor::UpperLeft, 100, 250 - m.ascender},
      {TextAnchor::MiddleCenter, 100 + (400 - width) / 2, 150 + m.height / 2 - m.ascender},
      {TextAnchor::LowerRight, 500 - width, 50 + m.height - m.ascender},
  };
  for (const auto& c : cases) {
    const TextBlock block = Lay("Hi", 20, 0, c.anchor, box);
    ASSERT_FALSE(block.glyphs.empty());
    EXPECT_NEAR(block.glyphs.front().x, c.x, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(block.glyphs.front().baseline, c.baseline, 0.01f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayout, MarkupSizesAndStylesShapeWithTheirFaces) {
  EXPECT_GT(Lay("<b>Hello</b>", 20).width, Lay("Hello", 20).width);
  EXPECT_NEAR(Lay("<size=40>Hello</size>", 20).width, FreeTypeWidth("Hello", 40), 0.5f);
  // Size 20 at scale 2 must shape as 40 pixels; the empty box does no harm because the wrap width
  // is 0.
  EXPECT_NEAR(Lay("Hello", 20, 0, TextAnchor::UpperLeft, {}, 2).width, FreeTypeWidth("Hello", 40), 0.5f);
}

}  // namespace
