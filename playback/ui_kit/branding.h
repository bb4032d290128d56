/*
 * Defines the roles, the data records and the components that put an app's branding on UI
 * elements. An AppBrandSettingsDTO holds lists that pair a role with a colour, sprite, address or
 * font. A component stores only the roles it wants and looks the values up when ApplySettings is
 * called. Nothing here reapplies by itself: after a role or the record changes, ApplySettings has
 * to be called again.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/assets_kinds.h"
#include "engine/math/color.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/services/texture.h"

// NONE is the default and means that images and texts keep their colour. The numbers are written
// out, so moving an entry within the list does not change its value.
enum class BrandColorOption : std::int32_t {
  NONE = 0, PRIMARY = 1, SECONDARY = 2, TERTIARY = 3, CUATERNARY = 4, ALT_PRIMARY = 5, ALT_SECONDARY = 6,
  BLACK_SUBSTITUTE = 7, BLANK = 8, SPECIAL = 9
};
enum class BrandImageOption : std::int32_t { NONE = 0, PRIMARY_LOGO = 1, SECONDARY_LOGO = 2, ABOUT_IMAGE = 3 };
enum class BrandURLOption : std::int32_t { NONE = 0, PRIVACY_POLICY = 1, ABOUT = 2, LEARN_MORE = 3 };
// Has no NONE: the default, REGULAR, is a real role, so a text component left unset takes the
// REGULAR font whenever the record has one.
enum class BrandTextOption : std::int32_t { REGULAR = 0, TITLE = 1, SUBTITLE = 2 };
// The fixed underlying type allows values outside the list, such as 7; BrandButtonSetting ignores
// those.
enum class ButtonColors : std::int32_t { NORMAL = 0, HIGHLIGHT = 1, PRESSED = 2, SELECTED = 3, DISABLED = 4 };

struct BrandColorOptionData {
  BrandColorOption option = BrandColorOption::NONE;
  engine::Color color;
  void Fields(engine::FieldVisitor& v) {
    v.Field("option", option);
    v.Field("color", color);
  }
};

struct BrandImageOptionData {
  BrandImageOption option = BrandImageOption::NONE;
  std::shared_ptr<engine::Sprite> sprite;
  void Fields(engine::FieldVisitor& v) {
    v.Field("option", option);
    v.Field("sprite", sprite);
  }
};

struct BrandUrlOptionData {
  BrandURLOption option = BrandURLOption::NONE;
  std::string url;
  void Fields(engine::FieldVisitor& v) {
    v.Field("option", option);
    v.Field("url", url);
  }
};

struct BrandTextOptionData {
  BrandTextOption option = BrandTextOption::REGULAR;
  std::shared_ptr<engine::Font> font;
  void Fields(engine::FieldVisitor& v) {
    v.Field("option", option);
    v.Field("font", font);
  }
};

// Carries a material beside the font because applying an entry sets both on the text.
struct BrandRichTextOptionData {
  BrandTextOption option = BrandTextOption::REGULAR;
  std::shared_ptr<engine::StyledFont> font;
  std::shared_ptr<engine::Material> material;
  void Fields(engine::FieldVisitor& v) {
    v.Field("option", option);
    v.Field("font", font);
    v.Field("material", material);
  }
};

// Ties one button state to a colour role. A role may serve several states, for example PRIMARY for
// both NORMAL and PRESSED.
struct ButtonSetting {
  BrandColorOption option = BrandColorOption::NONE;
  ButtonColors state = ButtonColors::NORMAL;
  void Fields(engine::FieldVisitor& v) {
    v.Field("option", option);
    v.Field("state", state);
  }
};

// The branding record the branded elements pick their entries from.
struct AppBrandSettingsDTO {
  // Order matters when a role occurs twice: images and texts take the first entry, button states
  // the last.
  std::vector<BrandColorOptionData> ColorData;
  std::vector<BrandImageOptionData> ImagesData;
  std::vector<BrandUrlOptionData> UrlsData;
  std::vector<BrandTextOptionData> FontsData;
  std::vector<BrandRichTextOptionData> FontRichTextData;

  // Takes the lists by value and moves them in, so temporaries are not copied. There is no default
  // constructor, so a kind without entries needs an empty list.
  AppBrandSettingsDTO(std::vector<BrandColorOptionData> colors, std::vector<BrandImageOptionData> images,
                      std::vector<BrandUrlOptionData> urls, std::vector<BrandTextOptionData> fonts,
                      std::vector<BrandRichTextOptionData> richFonts)
      : ColorData(std::move(colors)), ImagesData(std::move(images)), UrlsData(std::move(urls)),
        FontsData(std::move(fonts)), FontRichTextData(std::move(richFonts)) {}
};

// A branded element: applies the record's entries of the roles it was given.
class IBrandSetting {
 public:
  // Lets an element be deleted correctly through an IBrandSetting pointer.
  virtual ~IBrandSetting() = default;
  virtual void ApplySettings(const AppBrandSettingsDTO& settings) = 0;
};

// Replaces, per matching colour entry, one state colour of the button on its object.
class BrandButtonSetting : public engine::Component, public IBrandSetting {
 public:
  std::vector<ButtonSetting> states;
  void ApplySettings(const AppBrandSettingsDTO& settings) override;
  void Fields(engine::FieldVisitor& v) override { v.Field("states", states); }
};

// The two roles are independent: either may be NONE while the other still applies.
class BrandImageSetting : public engine::Component, public IBrandSetting {
 public:
  BrandColorOption colorOption = BrandColorOption::NONE;
  BrandImageOption spriteOption = BrandImageOption::NONE;
  void ApplySettings(const AppBrandSettingsDTO& settings) override;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("colorOption", colorOption);
    v.Field("spriteOption", spriteOption);
  }
};

// Reads FontRichTextData for an engine::StyledText, whereas BrandTextSetting reads FontsData for
// an engine::Text. The same text role can therefore lead to different fonts in the two.
class BrandRichTextSettings : public engine::Component, public IBrandSetting {
 public:
  BrandColorOption colorOption = BrandColorOption::NONE;
  BrandTextOption textOption = BrandTextOption::REGULAR;
  void ApplySettings(const AppBrandSettingsDTO& settings) override;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("colorOption", colorOption);
    v.Field("textOption", textOption);
  }
};

class BrandTextSetting : public engine::Component, public IBrandSetting {
 public:
  BrandColorOption colorOption = BrandColorOption::NONE;
  BrandTextOption textOption = BrandTextOption::REGULAR;
  void ApplySettings(const AppBrandSettingsDTO& settings) override;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("colorOption", colorOption);
    v.Field("textOption", textOption);
  }
};

// Changes the GoToURL on its own object; without one, or with NONE, nothing happens.
class BrandUrlSetting : public engine::Component, public IBrandSetting {
 public:
  BrandURLOption option = BrandURLOption::NONE;
  void ApplySettings(const AppBrandSettingsDTO& settings) override;
  void Fields(engine::FieldVisitor& v) override { v.Field("option", option); }
};
