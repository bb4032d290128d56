/*
 * Resolves theme slots against an overriding theme and a base theme, either of which may be
 * absent, and lists the fields of the theme assets. The static lookups pick the map of the right
 * kind from both themes and hand them to one shared template, which leaves the search to the slot;
 * OverrideTheme calls them with itself as the overriding theme.
 */
#include "playback/ui_kit/theme_assets.h"

namespace KRThemeLib {

std::shared_ptr<engine::Material> ThemeRichFontItem::Material() const {
  if (_material) return _material;
  return _font ? _font->material() : nullptr;
}

void ThemeRichFontItem::Fields(engine::FieldVisitor& v) {
  v.Field("_font", _font);
  v.Field("_material", _material);
}

namespace {

template <class Slot, class Map>
auto Overriden(const Slot& slot, const Map* baseMap, const Map* overridingMap) {
  // The order sets the priority: if both maps hold id 7 the overriding value wins, if only the
  // base map holds it the base value is returned, and if neither does the result is the kind's
  // default. A colour's alpha comes from the slot in all three cases.
  return slot.GetFromOrDefault({overridingMap, baseMap});
}

}  // namespace

// Reads the base theme's map directly, not through its virtual Color, so a base that is itself an
// OverrideTheme answers from its own entries and its base is not asked. The other three lookups
// work the same way.
engine::Color Theme::OverridenColor(const ThemeColor& slot, const Theme* baseTheme, const Theme* overriding) {
  return Overriden(slot, baseTheme ? &baseTheme->_colors : nullptr, overriding ? &overriding->_colors : nullptr);
}

std::shared_ptr<engine::Sprite> Theme::OverridenSprite(const ThemeSprite& slot, const Theme* baseTheme, const Theme* overriding) {
  return Overriden(slot, baseTheme ? &baseTheme->_sprites : nullptr, overriding ? &overriding->_sprites : nullptr);
}

std::shared_ptr<ThemeRichFontItem> Theme::OverridenRichFont(const ThemeRichFont& slot, const Theme* baseTheme,
                                                            const Theme* overriding) {
  return Overriden(slot, baseTheme ? &baseTheme->_richFonts : nullptr, overriding ? &overriding->_richFonts : nullptr);
}

std::shared_ptr<engine::Font> Theme::OverridenFont(const ThemeFont& slot, const Theme* baseTheme, const Theme* overriding) {
  return Overriden(slot, baseTheme ? &baseTheme->_fonts : nullptr, overriding ? &overriding->_fonts : nullptr);
}

void Theme::Fields(engine::FieldVisitor& v) {
  v.Field("_colors", _colors);
  v.Field("_sprites", _sprites);
  v.Field("_richFonts", _richFonts);
  v.Field("_fonts", _fonts);
}

void OverrideTheme::Fields(engine::FieldVisitor& v) {
  Theme::Fields(v);
  v.Field("_baseTheme", _baseTheme);
}

namespace {

ThemeDefinition::SlotList Project(const std::vector<KvSlot>& slots) {
  ThemeDefinition::SlotList projected;
  for (const KvSlot& slot : slots) projected.emplace_back(slot.Id, slot.Name);
  return projected;
}

}  // namespace

// Without an instance the result is an empty list, so callers need no check of their own.
ThemeDefinition::SlotList ThemeDefinition::ColorSlots() { return Instance() ? Project(Instance()->_colorSlots) : SlotList{}; }
ThemeDefinition::SlotList ThemeDefinition::SpriteSlots() { return Instance() ? Project(Instance()->_spriteSlots) : SlotList{}; }
ThemeDefinition::SlotList ThemeDefinition::RichFontSlots() {
  return Instance() ? Project(Instance()->_richFontSlots) : SlotList{};
}
ThemeDefinition::SlotList ThemeDefinition::FontSlots() { return Instance() ? Project(Instance()->_fontSlots) : SlotList{}; }

void ThemeDefinition::Fields(engine::FieldVisitor& v) {
  v.Field("_colorSlots", _colorSlots);
  v.Field("_spriteSlots", _spriteSlots);
  v.Field("_richFontSlots", _richFontSlots);
  v.Field("_fontSlots", _fontSlots);
}

}  // namespace KRThemeLib
