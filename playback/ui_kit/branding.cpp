/*
 * Copies values from a branding record onto the UI component that sits on the same object. Each
 * ApplySettings finds its target first and returns if there is none, then looks up entries by
 * role. A role the record lacks leaves the current value in place, so applying a partial record
 * changes only what it covers.
 */
#include "playback/ui_kit/branding.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "playback/ui_kit/widget_link.h"

namespace {

// The first entry of `role` in `entries`, or null.
template <class Entry, class Role>
const Entry* FirstOf(const std::vector<Entry>& entries, Role role) {
  // The result points into `entries`, so it is valid only while that vector is alive and
  // unchanged.
  auto it = std::find_if(entries.begin(), entries.end(), [role](const Entry& e) { return e.option == role; });
  return it == entries.end() ? nullptr : &*it;
}

void ApplyColor(engine::Graphic* graphic, BrandColorOption role, const AppBrandSettingsDTO& settings) {
  if (graphic == nullptr || role == BrandColorOption::NONE) return;
  if (const auto* entry = FirstOf(settings.ColorData, role)) graphic->color = entry->color;
}

}  // namespace

void BrandButtonSetting::ApplySettings(const AppBrandSettingsDTO& settings) {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) return;
  // Works on a copy of the present colours, so states without a matching entry keep theirs when
  // the block is written back.
  engine::ColorBlock colors = button->colors();
  // Entries form the outer loop, so a later entry of the same role overwrites an earlier one:
  // SECONDARY red, then SECONDARY green, ends green. The other elements take the first entry
  // instead.
  for (const BrandColorOptionData& entry : settings.ColorData) {
    for (const ButtonSetting& setting : states) {
      if (setting.option != entry.option) continue;
      switch (setting.state) {
        case ButtonColors::NORMAL: colors.normalColor = entry.color; break;
        case ButtonColors::HIGHLIGHT: colors.highlightedColor = entry.color; break;
        case ButtonColors::PRESSED: colors.pressedColor = entry.color; break;
        case ButtonColors::SELECTED: colors.selectedColor = entry.color; break;
        case ButtonColors::DISABLED: colors.disabledColor = entry.color; break;
        default: break;  // a state outside the five changes nothing
      }
    }
  }
  button->SetColors(colors);
}

void BrandImageSetting::ApplySettings(const AppBrandSettingsDTO& settings) {
  // Logged before the lookup, so the line appears even when the object has no image.
  engine::Log::Info("Apply settings to " + name());
  auto* image = GetComponent<engine::Image>();
  if (image == nullptr) return;
  ApplyColor(image, colorOption, settings);
  // Checked after the colour, which is applied whether or not there is a sprite role.
  if (spriteOption == BrandImageOption::NONE) return;
  if (const auto* entry = FirstOf(settings.ImagesData, spriteOption)) image->sprite = entry->sprite;
}

void BrandRichTextSettings::ApplySettings(const AppBrandSettingsDTO& settings) {
  auto* text = GetComponent<engine::StyledText>();
  if (text == nullptr) return;
  ApplyColor(text, colorOption, settings);
  if (const auto* entry = FirstOf(settings.FontRichTextData, textOption)) {
    // Font and material are replaced together, and a null in the entry overwrites the old value.
    text->font = entry->font;
    text->fontMaterial = entry->material;
  }
}

void BrandTextSetting::ApplySettings(const AppBrandSettingsDTO& settings) {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  ApplyColor(text, colorOption, settings);
  if (const auto* entry = FirstOf(settings.FontsData, textOption)) text->font = entry->font;
}

void BrandUrlSetting::ApplySettings(const AppBrandSettingsDTO& settings) {
  auto* link = GetComponent<GoToURL>();
  if (link == nullptr || option == BrandURLOption::NONE) return;
  if (const auto* entry = FirstOf(settings.UrlsData, option)) link->SetUrl(entry->url);
}
