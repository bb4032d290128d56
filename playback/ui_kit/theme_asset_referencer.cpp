/*
 * Connects item-created events to the theming code, so that new list items get the current theme,
 * and lists the product theme's fields for the visitor.
 */
#include "playback/ui_kit/theme_asset_referencer.h"

#include <algorithm>

#include "playback/ui_kit/theme_meta.h"

namespace KestrionCommons::Theming {

void CommonsAssetReferencer::ListenTo(ItemCreated& itemCreated) {
  // A second entry for the same event would make Awake add the listener twice, and each item would
  // be themed twice.
  if (std::find(itemCreatedEvents_.begin(), itemCreatedEvents_.end(), &itemCreated) == itemCreatedEvents_.end()) {
    itemCreatedEvents_.push_back(&itemCreated);
  }
}

void CommonsAssetReferencer::Awake() {
  for (ItemCreated* itemCreated : itemCreatedEvents_) itemCreated->AddListener(this, &CommonsAssetReferencer::OnContentInstantiated);
}

// A null item makes ApplyTheme theme the whole active scene instead.
void CommonsAssetReferencer::OnContentInstantiated(engine::SceneObject* item) { KRThemeLib::ThemeMeta::ApplyTheme(item); }

void OrvoCommonsTheme::Fields(engine::FieldVisitor& v) {
  Theme::Fields(v);
  v.Field("CompanyName", CompanyName);
  v.Field("ProductName", ProductName);
  v.Field("DefaultIcon", DefaultIcon);
  v.Field("PackageName", PackageName);
  v.Field("Version", Version);
  v.Field("BundleVersionCode", BundleVersionCode);
  v.Field("SplitApplicationBinary", SplitApplicationBinary);
  v.Field("Is64bits", Is64bits);
}

}  // namespace KestrionCommons::Theming
