/*
 * Binds the type names used in scene and asset JSON to the classes behind them. Widgets and the
 * asset referencer are registered as components, the themes and their companions as settings
 * assets. This has to run before a file that uses one of the names is loaded.
 */
#include "playback/ui_kit/theme_types.h"

#include "engine/data/type_registry.h"
#include "playback/ui_kit/theme_asset_referencer.h"
#include "playback/ui_kit/theme_assets.h"
#include "playback/ui_kit/theme_meta.h"
#include "playback/ui_kit/theme_widgets.h"

void RegisterThemeTypes(engine::TypeRegistry& registry) {
  using namespace KRThemeLib;
  // The shared core and the front ends' tests both name the library; the first registration holds.
  if (registry.FindComponent("ThemedGraphic") != nullptr) return;
  // The guard above looks for this name alone and takes it as a sign that the whole set is
  // present, so it has to stay registered together with the others.
  registry.RegisterComponent<ThemedGraphic>("ThemedGraphic");
  registry.RegisterComponent<ThemedImage>("ThemedImage");
  registry.RegisterComponent<ThemedOutline>("ThemedOutline");
  registry.RegisterComponent<ThemedSelectable>("ThemedSelectable");
  registry.RegisterComponent<ThemedText>("ThemedText");
  registry.RegisterComponent<ThemedToggleGraphic>("ThemedToggleGraphic");
  registry.RegisterComponent<ThemedToggleImage>("ThemedToggleImage");
  registry.RegisterComponent<TText>("TText");
  registry.RegisterComponent<KestrionCommons::Theming::CommonsAssetReferencer>("CommonsAssetReferencer");
  // The strings are part of the file format: a class can be renamed freely, but a changed string
  // no longer matches existing files.
  registry.RegisterSettingsAsset<Theme>("Theme");
  registry.RegisterSettingsAsset<OverrideTheme>("OverrideTheme");
  registry.RegisterSettingsAsset<KestrionCommons::Theming::OrvoCommonsTheme>("OrvoCommonsTheme");
  registry.RegisterSettingsAsset<ThemeRichFontItem>("ThemeRichFontItem");
  registry.RegisterSettingsAsset<ThemeDefinition>("ThemeDefinition");
  registry.RegisterSettingsAsset<ThemeMeta>("ThemeMeta");
}
