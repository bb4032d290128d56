/*
 * Tests how each branded element takes its values from a branding record. Every test puts the
 * target component and its setting on one object, applies a hand-built record and compares the
 * result. The records contain duplicate roles, missing roles and entries in an unhelpful order, so
 * a lookup that ignored the role or picked the wrong duplicate would fail.
 */
#include "playback/ui_kit/branding.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "playback/ui_kit/widget_link.h"
#include "testing/engine_harness.h"

namespace {

using engine::Color;

// Pure colours that differ from one another, so a value taken from the wrong entry cannot pass by
// chance.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

class Branding : public ::testing::Test {
 protected:
  engine::SceneObject& Element(const char* name) { return harness_.scene().CreateObject(name); }
  // The defaults let a test name only the lists it needs; since arguments go by position, lists
  // before the needed one are passed as {}.
  static AppBrandSettingsDTO Record(std::vector<BrandColorOptionData> colors, std::vector<BrandImageOptionData> images = {},
                                    std::vector<BrandUrlOptionData> urls = {}, std::vector<BrandTextOptionData> fonts = {},
                                    std::vector<BrandRichTextOptionData> rich = {}) {
    return AppBrandSettingsDTO(std::move(colors), std::move(images), std::move(urls), std::move(fonts), std::move(rich));
  }

  testing_support::EngineHarness harness_;
};

TEST_F(Branding, ButtonStatesTakeTheColoursOfTheirRole) {
  auto& object = Element("Button");
  auto& button = object.AddComponent<engine::Button>();
  auto& setting = object.AddComponent<BrandButtonSetting>();
  // Kept as the baseline, so the comparisons cover the whole colour block and also catch a change
  // to a field that should stay.
  const engine::ColorBlock before = button.colors();
  // Covers a role used by two states, a role the first record lacks, and a state value outside the
  // enum.
  setting.states = {{BrandColorOption::PRIMARY, ButtonColors::NORMAL},
                    {BrandColorOption::PRIMARY, ButtonColors::PRESSED},
                    {BrandColorOption::SECONDARY, ButtonColors::DISABLED},
                    {BrandColorOption::PRIMARY, static_cast<ButtonColors>(7)}};
  // TERTIARY matches no setting and PRIMARY matches three, of which NORMAL and PRESSED turn red
  // and state 7 is ignored. DISABLED keeps its colour, as there is no SECONDARY entry yet.
  setting.ApplySettings(Record({{BrandColorOption::TERTIARY, kBlue}, {BrandColorOption::PRIMARY, kRed}}));
  engine::ColorBlock expected = before;
  expected.normalColor = kRed;
  expected.pressedColor = kRed;
  EXPECT_EQ(button.colors(), expected) << "other colours, multiplier and fade stay";

  // This record has no PRIMARY entry, so the red from the first call must survive. DISABLED is set
  // to red and then to green.
  setting.ApplySettings(Record({{BrandColorOption::SECONDARY, kRed}, {BrandColorOption::SECONDARY, kGreen}}));
  expected.disabledColor = kGreen;
  EXPECT_EQ(button.colors(), expected) << "several entries of one role: the last wins";
}

TEST_F(Branding, ImageTakesTheFirstColourAndPictureOfItsRoles) {
  auto& object = Element("Logo");
  auto& image = object.AddComponent<engine::Image>();
  auto& setting = object.AddComponent<BrandImageSetting>();
  auto logo = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
  auto other = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
  // Both lists hold their role twice, so the expected red and `logo` prove that the first entry is
  // taken.
  const auto record = Record({{BrandColorOption::SECONDARY, kRed}, {BrandColorOption::SECONDARY, kGreen}},
                             {{BrandImageOption::SECONDARY_LOGO, logo}, {BrandImageOption::SECONDARY_LOGO, other}});
  struct Case {
    BrandColorOption color;
    BrandImageOption sprite;
    Color expectedColor;
    std::shared_ptr<engine::Sprite> expectedSprite;
  };
  const Case cases[] = {
      {BrandColorOption::SECONDARY, BrandImageOption::SECONDARY_LOGO, kRed, logo},
      {BrandColorOption::NONE, BrandImageOption::NONE, kBlue, nullptr},
      {BrandColorOption::PRIMARY, BrandImageOption::PRIMARY_LOGO, kBlue, nullptr},  // roles the record lacks
  };
  for (const Case& c : cases) {
    // The cases share one image, so its colour and sprite are reset; otherwise the first case's
    // result would hide a wrong change in a later one.
    image.color = kBlue;
    image.sprite.reset();
    setting.colorOption = c.color;
    setting.spriteOption = c.sprite;
    setting.ApplySettings(record);
    EXPECT_EQ(image.color, c.expectedColor);
    EXPECT_EQ(image.sprite, c.expectedSprite);
  }
  EXPECT_TRUE(harness_.Log().Contains("Apply settings to Logo"));
}

TEST_F(Branding, TextsTakeTheirColourAndTheFontOfTheirTextRole) {
  auto plainFont = std::make_shared<engine::Font>("Title", "title.ttf");
  auto styledFont = std::make_shared<engine::StyledFont>("Title SDF", plainFont, nullptr);
  auto material = std::make_shared<engine::Material>("Title Outline", "Text");
  // The empty REGULAR entry stands before TITLE in the rich list, so taking the first entry
  // regardless of role would give a null font.
  const auto record = Record({{BrandColorOption::BLANK, kGreen}}, {}, {}, {{BrandTextOption::TITLE, plainFont}},
                             {{BrandTextOption::REGULAR, nullptr, nullptr}, {BrandTextOption::TITLE, styledFont, material}});

  auto& plainObject = Element("Plain");
  auto& plain = plainObject.AddComponent<engine::Text>();
  auto& plainSetting = plainObject.AddComponent<BrandTextSetting>();
  plainSetting.colorOption = BrandColorOption::BLANK;
  plainSetting.textOption = BrandTextOption::TITLE;
  plainSetting.ApplySettings(record);
  EXPECT_EQ(plain.color, kGreen);
  EXPECT_EQ(plain.font, plainFont);

  auto& styledObject = Element("Styled");
  auto& styled = styledObject.AddComponent<engine::StyledText>();
  auto& styledSetting = styledObject.AddComponent<BrandRichTextSettings>();
  styledSetting.textOption = BrandTextOption::TITLE;
  // The setting's colour role is still NONE, so this blue has to survive the call below.
  styled.color = kBlue;
  styledSetting.ApplySettings(record);
  EXPECT_EQ(styled.color, kBlue) << "no colour role";
  EXPECT_EQ(styled.font, styledFont);
  EXPECT_EQ(styled.fontMaterial, material);

  // SUBTITLE has no entry in the record, so the font from the previous call must remain instead of
  // being cleared.
  styledSetting.textOption = BrandTextOption::SUBTITLE;
  styledSetting.ApplySettings(record);
  EXPECT_EQ(styled.font, styledFont) << "a text role the record lacks changes nothing";
}

TEST_F(Branding, LinkTakesTheAddressOfItsRole) {
  auto& object = Element("Privacy");
  auto& link = object.AddComponent<GoToURL>();
  auto& setting = object.AddComponent<BrandUrlSetting>();
  // ABOUT comes first, so the expected privacy address can only be found by matching the role.
  const auto record = Record({}, {}, {{BrandURLOption::ABOUT, "https://example.org/about"},
                                      {BrandURLOption::PRIVACY_POLICY, "https://example.org/privacy"}});
  // The option still has its default NONE here, so the link must keep its default address.
  setting.ApplySettings(record);
  EXPECT_EQ(link.Url(), GoToURL::DEFAULT_URL) << "NONE changes nothing";
  setting.option = BrandURLOption::PRIVACY_POLICY;
  setting.ApplySettings(record);
  EXPECT_EQ(link.Url(), "https://example.org/privacy");
}

}  // namespace
