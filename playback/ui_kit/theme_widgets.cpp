/*
 * Copies looks from a theme into the engine's UI components. The themed components resolve their
 * slots against the theme and write to the component that Target() finds, or do nothing without
 * one. Toggle-driven widgets also store the resolved colours, so a later toggle change can repaint
 * them without a theme at hand.
 */
#include "playback/ui_kit/theme_widgets.h"

namespace KRThemeLib {

void ThemedImage::ApplyTheme(const Theme& theme) {
  if (engine::Image* image = Target()) image->sprite = theme.Sprite(_sprite);
}

void ThemedImage::Fields(engine::FieldVisitor& v) {
  ThemedComponent::Fields(v);
  v.Field("_sprite", _sprite);
}

void ThemedOutline::ApplyTheme(const Theme& theme) {
  if (engine::Outline* outline = Target()) outline->effectColor = theme.Color(_color);
}

void ThemedOutline::Fields(engine::FieldVisitor& v) {
  ThemedComponent::Fields(v);
  v.Field("_color", _color);
}

void ThemedSelectable::ApplyTheme(const Theme& theme) {
  engine::Selectable* selectable = Target();
  if (selectable == nullptr) return;
  // Taken as a copy before the new block is built, both to carry over the multiplier and fade and
  // to compare against at the end.
  const engine::ColorBlock current = selectable->colors();
  engine::ColorBlock block;
  block.normalColor = theme.Color(_normal);
  block.highlightedColor = theme.Color(_highlight);
  block.pressedColor = theme.Color(_pressed);
  block.selectedColor = theme.Color(_selected);
  block.disabledColor = theme.Color(_disabled);
  block.colorMultiplier = current.colorMultiplier;
  block.fadeDuration = current.fadeDuration;
  // A new list item is a copy of a template themed already: setting the same colours again would only
  // repaint the control.
  if (block != current) selectable->SetColors(block);
}

void ThemedSelectable::Fields(engine::FieldVisitor& v) {
  ThemedComponent::Fields(v);
  v.Field("_normal", _normal);
  v.Field("_highlight", _highlight);
  v.Field("_pressed", _pressed);
  v.Field("_selected", _selected);
  v.Field("_disabled", _disabled);
}

void ThemedText::ApplyTheme(const Theme& theme) {
  ThemedGraphicOf::ApplyTheme(theme);
  // The result is assigned whatever it is, whereas TText keeps its old font when the slot is
  // missing.
  if (engine::Text* text = Target()) text->font = theme.Font(_font);
}

void ThemedText::Fields(engine::FieldVisitor& v) {
  ThemedGraphicOf::Fields(v);
  v.Field("_font", _font);
}

// Also reached from the base's ApplyTheme through the virtual call, so the sprite fits the toggle
// as soon as a theme is applied. The sprites are the widget's own, not the theme's.
void ThemedToggleImage::OnToggle(bool on) {
  ThemedToggleGraphicOf::OnToggle(on);
  if (engine::Image* image = Target()) image->sprite = on ? _onSprite : _offSprite;
}

void ThemedToggleImage::Fields(engine::FieldVisitor& v) {
  ThemedToggleGraphicOf::Fields(v);
  v.Field("_offSprite", _offSprite);
  v.Field("_onSprite", _onSprite);
}

// Hooks the toggle before any theme has arrived; the colour stays the scene's because _themed is
// still false.
void TText::Awake() {
  engine::StyledText::Awake();
  UpdateColor();
}

void TText::ApplyTheme(const Theme& theme) {
  _themedColor = theme.Color(_textColor);
  _themedOnColor = theme.Color(_textOnColor);
  // Font and material change together or not at all, so a missing slot cannot pair a new font with
  // an old material.
  if (std::shared_ptr<ThemeRichFontItem> item = theme.RichFont(_font)) {
    font = item->Font();
    fontMaterial = item->Material();
  }
  // Has to be set before UpdateColor, which leaves the colour alone until then.
  _themed = true;
  UpdateColor();
}

void TText::UpdateColor() {
  engine::Toggle* toggle = _toggle.Get();
  if (_themed) color = toggle != nullptr && toggle->isOn() ? _themedOnColor : _themedColor;
  // Without a toggle the flag is cleared, so one that turns up later gets hooked. While a toggle
  // is there, the flag limits it to one listener however often this runs.
  if (toggle == nullptr) _listenerAdded = false;
  if (toggle != nullptr && !_listenerAdded) {
    toggle->onValueChanged.AddListener(*this, [this](bool) { UpdateColor(); });
    _listenerAdded = true;
  }
}

void TText::Fields(engine::FieldVisitor& v) {
  engine::StyledText::Fields(v);
  v.Field("_font", _font);
  v.Field("_textColor", _textColor);
  v.Field("_toggle", _toggle);
  v.Field("_textOnColor", _textOnColor);
}

}  // namespace KRThemeLib
