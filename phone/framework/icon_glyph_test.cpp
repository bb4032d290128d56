// Icon labels on the phone's buttons: the icon font's character where the font and the name are known,
// the caption otherwise.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/graphic.h"
#include "phone/framework/icon_glyph.h"
#include "testing/engine_harness.h"

namespace {

using OrvoMobilePlayer::UI::IconGlyph;

TEST(IconGlyph, ALabelShowsItsIconOrKeepsItsCaption) {
  ASSERT_TRUE(std::filesystem::is_regular_file(IconGlyph::kFontFile)) << "the icon font package is installed by the setup";
  struct Case {
    const char* icon;
    const char* shown;  // null: the icon's character in the icon font
  };
  const Case cases[] = {{"heart", nullptr}, {"arrow-left", nullptr}, {"no-such-icon", "Fav"}, {"", "Fav"}};
  testing_support::EngineHarness harness;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    engine::SceneObject& label = harness.scene().CreateObject("Label");
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("Fav");
    label.SetActive(false);
    label.AddComponent<IconGlyph>().icon = c.icon;
    label.SetActive(true);
    if (c.shown == nullptr) {
      EXPECT_EQ(text.text(), IconGlyph::Glyph(c.icon));
      ASSERT_NE(text.font, nullptr);
      EXPECT_EQ(text.font->file(), IconGlyph::kFontFile);
    } else {
      EXPECT_EQ(text.text(), c.shown);
      EXPECT_EQ(text.font, nullptr);
    }
  }
  EXPECT_EQ(IconGlyph::Glyph("heart"), "\xEF\x8B\x91") << "U+F2D1 in UTF-8";
}

}  // namespace
