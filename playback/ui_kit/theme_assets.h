#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/assets_kinds.h"
#include "engine/math/color.h"
#include "engine/data/fields.h"
#include "engine/services/texture.h"
#include "foundation/kv_dict.h"
#include "foundation/singleton_component.h"
#include "playback/ui_kit/theme_slots.h"

namespace KRThemeLib {

// A styled-text font with the material it is drawn with (the font's own when none is given).
class ThemeRichFontItem : public engine::SettingsAsset {
 public:
  std::shared_ptr<engine::StyledFont> _font;
  std::shared_ptr<engine::Material> _material;

  const std::shared_ptr<engine::StyledFont>& Font() const { return _font; }
  std::shared_ptr<engine::Material> Material() const;

  void Fields(engine::FieldVisitor& v) override;
};

// Slot id to value: authored as pairs, looked up in one hash probe.
template <class V>
class KvThemeItem : public KRCommonLib::KvPair<std::int32_t, V> {};

template <class TPair, class V>
class ThemeDict : public KRCommonLib::KvDict<TPair, std::int32_t, V>, public ThemeMap<V> {
 public:
  bool Find(std::int32_t id, V& value) const override { return this->TryGetValue(id, value); }
};

class KvColor : public KvThemeItem<engine::Color> {};
class KvSprite : public KvThemeItem<std::shared_ptr<engine::Sprite>> {};
class KvRichFont : public KvThemeItem<std::shared_ptr<ThemeRichFontItem>> {};
class KvFont : public KvThemeItem<std::shared_ptr<engine::Font>> {};
class ColorDict : public ThemeDict<KvColor, engine::Color> {};
class SpriteDict : public ThemeDict<KvSprite, std::shared_ptr<engine::Sprite>> {};
class RichFontDict : public ThemeDict<KvRichFont, std::shared_ptr<ThemeRichFontItem>> {};
class FontDict : public ThemeDict<KvFont, std::shared_ptr<engine::Font>> {};

// Slot ids to colours, sprites, styled-text fonts and plain fonts.
class Theme : public engine::SettingsAsset {
 public:
  ColorDict _colors;
  SpriteDict _sprites;
  RichFontDict _richFonts;
  FontDict _fonts;

  virtual engine::Color Color(const ThemeColor& slot) const { return slot.GetOrDefault(_colors); }
  virtual std::shared_ptr<engine::Sprite> Sprite(const ThemeSprite& slot) const { return slot.GetOrDefault(_sprites); }
  virtual std::shared_ptr<ThemeRichFontItem> RichFont(const ThemeRichFont& slot) const { return slot.GetOrDefault(_richFonts); }
  virtual std::shared_ptr<engine::Font> Font(const ThemeFont& slot) const { return slot.GetOrDefault(_fonts); }

  // The overriding theme's entry, else the base theme's.
  static engine::Color OverridenColor(const ThemeColor& slot, const Theme* baseTheme, const Theme* overriding);
  static std::shared_ptr<engine::Sprite> OverridenSprite(const ThemeSprite& slot, const Theme* baseTheme, const Theme* overriding);
  static std::shared_ptr<ThemeRichFontItem> OverridenRichFont(const ThemeRichFont& slot, const Theme* baseTheme,
                                                              const Theme* overriding);
  static std::shared_ptr<engine::Font> OverridenFont(const ThemeFont& slot, const Theme* baseTheme, const Theme* overriding);

  void Fields(engine::FieldVisitor& v) override;
};

// A theme that answers from its own maps first and from its base theme for the rest.
class OverrideTheme : public Theme {
 public:
  std::shared_ptr<Theme> _baseTheme;

  engine::Color Color(const ThemeColor& slot) const override { return OverridenColor(slot, _baseTheme.get(), this); }
  std::shared_ptr<engine::Sprite> Sprite(const ThemeSprite& slot) const override {
    return OverridenSprite(slot, _baseTheme.get(), this);
  }
  std::shared_ptr<ThemeRichFontItem> RichFont(const ThemeRichFont& slot) const override {
    return OverridenRichFont(slot, _baseTheme.get(), this);
  }
  std::shared_ptr<engine::Font> Font(const ThemeFont& slot) const override { return OverridenFont(slot, _baseTheme.get(), this); }

  void Fields(engine::FieldVisitor& v) override;
};

// A named slot, for people editing themes.
struct KvSlot {
  std::int32_t Id = 0;
  std::string Name;
  void Fields(engine::FieldVisitor& v) {
    v.Field("Id", Id);
    v.Field("Name", Name);
  }
};

// The names of the slots; nothing reads them at run time.
class ThemeDefinition : public KRCommonLib::SingletonAsset<ThemeDefinition> {
 public:
  using SlotList = std::vector<std::pair<std::int32_t, std::string>>;

  std::vector<KvSlot> _colorSlots;
  std::vector<KvSlot> _spriteSlots;
  std::vector<KvSlot> _richFontSlots;
  std::vector<KvSlot> _fontSlots;

  static SlotList ColorSlots();
  static SlotList SpriteSlots();
  static SlotList RichFontSlots();
  static SlotList FontSlots();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KRThemeLib
